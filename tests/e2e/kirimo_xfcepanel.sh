# A real panel: xfce4-panel with its status tray, started after Kirimo as at
# a login. Kirimo's icon is in the panel's picture within 2 s; the menu for
# it (a right click on the icon) holds Kirimo's entries and works; a click
# on the icon brings the hidden window back; the panel killed and started
# again: the icon is back within 2 s, and "終了" in its menu ends Kirimo with
# everything saved. The panel offers both kinds of tray, the classic one a
# moment before the D-Bus one, so Qt's icon is of either kind from run to
# run: a D-Bus item, which the panel draws, with the panel's own menu, or a
# window of Kirimo's in the panel, with Kirimo's menu and a double click.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_python_dbus
SNI="$E2E_PY $E2E_SOURCE/tests/e2e/sni_host.py"
e2e_start_x --openbox
e2e_start_bus
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"

# seconds since T (date +%s.%N)
since() { awk -v t="$1" -v n="$(date +%s.%N)" 'BEGIN { printf "%.2f\n", n - t }'; }
within2() { awk -v t="$1" 'BEGIN { exit !(t <= 2) }'; }

# panel_icon: the panel's picture shows an icon (anything but its background
# and its edge line, the panel holding nothing else). Sets ICON_X ICON_Y, its
# centre in the panel's window.
panel_icon()
{
    local w h x y
    import -window "$E2E_TRAY_WID" "$E2E_TMP/panel.png" 2>/dev/null || return 1
    read -r w h x y < <(convert "$E2E_TMP/panel.png" -shave 0x3 -trim -format '%w %h %X %Y\n' info: 2>/dev/null)
    [ "${w:-0}" -ge 12 ] && [ "${h:-0}" -ge 12 ] || return 1
    ICON_X=$((x + w / 2)) ICON_Y=$((y + 3 + h / 2))
}

# panel_started WHAT: starts the panel and waits for Kirimo's icon in it.
panel_started()
{
    local t took
    t=$(date +%s.%N)
    e2e_start_xfce_panel
    e2e_wait_for "Kirimo's icon in the panel ($1)" panel_icon 10
    took=$(since "$t")
    e2e_log "icon in the panel $took s after its start ($1)"
    e2e_check "the icon is in the panel within 2 s of its start ($1: ${took}s)" within2 "$took"
    KIND=dbus
    icon_window && KIND=classic
    e2e_log "the icon's kind: $KIND ($1)"
    if [ $KIND = dbus ]; then
        ITEM=$($SNI items | head -1)
        e2e_check "the panel hosts Kirimo's item ($1)" test "$($SNI prop "$ITEM" Id 2>/dev/null)" = Kirimo
    fi
}

# icon_window: a window of Kirimo's sits in the panel (a classic icon).
icon_window()
{
    local w GX GY GW GH px py pw ph
    e2e_geometry "$E2E_TRAY_WID"
    px=$GX py=$GY pw=$GW ph=$GH
    for w in $(e2e_windows $E2E_PID); do
        e2e_geometry "$w"
        [ "$GX" -ge "$px" ] && [ "$GY" -ge "$py" ] && [ $((GX + GW)) -le $((px + pw)) ] &&
            [ $((GY + GH)) -le $((py + ph)) ] && return 0
    done
    return 1
}

# icon_restores: what brings the window back on such an icon: one click on
# the panel's own, a double click on a classic one.
icon_restores()
{
    if [ $KIND = dbus ]; then
        e2e_click "$E2E_TRAY_WID" "$ICON_X" "$ICON_Y"
    else
        e2e_dblclick "$E2E_TRAY_WID" "$ICON_X" "$ICON_Y"
    fi
}

# panel_menu: right-clicks the icon and waits for the menu the panel opens
# (new viewable windows on the screen: the panel's, or Kirimo's for a
# classic icon). Its entries: 表示, 検索, ログイン時に起動 and 終了.
viewable() { xwininfo -root -children -int | awk '/^ +[0-9]+ / { print $1 }' | while read -r w; do
    xwininfo -id "$w" 2>/dev/null | grep -q IsViewable && echo "$w"; done | sort; }
panel_menu()
{
    local before
    before=$(viewable)
    e2e_click "$E2E_TRAY_WID" "$ICON_X" "$ICON_Y" 3
    e2e_wait_for "the panel's menu for Kirimo" '[ -n "$(comm -13 <(echo "$before") <(viewable))" ]' 5
    e2e_settle 0.5
}

e2e_kirimo_start --faketime '2001-05-23 11:59:57'
MAIN=$E2E_WID
e2e_settle 1
panel_started "started after Kirimo"
e2e_shot panel-late-icon >/dev/null

# The menu's third entry, "ログイン時に起動", writes the autostart entry.
AUTOSTART="$XDG_CONFIG_HOME/autostart/org.example.kirimo.Kirimo.desktop"
panel_menu
e2e_shot panel-menu >/dev/null
xdotool key --delay 80 Down Down Down Return
e2e_wait_for "the autostart entry from the panel's menu" '[ -f "$AUTOSTART" ]' 5

# Hidden into the panel; the menu's "表示" brings the window back, and so
# does a click on the icon.
e2e_click_button $MAIN "$SKIN" 16 0
e2e_wait_hidden $E2E_PID $MAIN
panel_menu
xdotool key --delay 80 Down Return
e2e_wait_for "the window back through 表示" "e2e_main_window $E2E_PID" 5
MAIN=$E2E_WID
e2e_click_button $MAIN "$SKIN" 16 0
e2e_wait_hidden $E2E_PID $MAIN
icon_restores
e2e_wait_for "the window back after a click on the icon" "e2e_main_window $E2E_PID" 5
MAIN=$E2E_WID

# The panel dies and comes back: so does the icon.
kill -KILL $E2E_PANEL_PID
wait $E2E_PANEL_PID 2>/dev/null
e2e_wait_for "the panel's tray to go with it" '! e2e_bus_name_owned org.kde.StatusNotifierWatcher' 5
e2e_check "Kirimo runs on without the panel" e2e_alive $E2E_PID
panel_started "started again"
e2e_shot panel-restarted-icon >/dev/null

# Type an entry, end through the menu's last entry, "終了".
read -r ex ey < <(e2e_skin_pair "$SKIN" 2)
e2e_click $MAIN $((ex + 6)) $((ey + 6))
e2e_paste $MAIN "パネルから終了"
panel_menu
xdotool key --delay 80 Down Down Down Down Return
e2e_check "ended through the panel's menu" e2e_wait_exit $E2E_PID 15
e2e_check "Kirimo ended cleanly (status ${E2E_RC:-none})" test "${E2E_RC:-1}" = 0
e2e_month_rows 2001 5 31 23 "23日 パネルから終了"
e2e_check "the month file saved" e2e_file_is "$E2E_DATA/2001年5月.dat" "${E2E_ROWS[@]}"
e2e_check "the autostart entry stays" test -f "$AUTOSTART"
