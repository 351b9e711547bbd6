# The tray over D-Bus (StatusNotifierItem), as on KDE Plasma, GNOME with the
# AppIndicator extension and most Wayland sessions: under a private session
# bus a stand-in watcher and host of our own (sni_host.py) registers, Kirimo's
# item appears on it, its activation (one click on such a panel) restores the
# hidden window, and the menu's entries work: "ログイン時に起動" ticks and
# unticks, "終了" ends Kirimo with the month saved. No XEmbed tray runs.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_python_dbus
SNI="$E2E_PY $E2E_SOURCE/tests/e2e/sni_host.py"
e2e_start_x
e2e_start_bus
$SNI serve >"$E2E_TMP/sni.log" 2>&1 &
e2e_own_pid $!
e2e_wait_for "the stand-in watcher" '$SNI items >/dev/null 2>&1'

e2e_stage
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"
export QT_LOGGING_RULES="qt.qpa.tray*=true"
e2e_kirimo_start --faketime '2001-05-23 11:59:57'
MAIN=$E2E_WID
e2e_wait_for "Kirimo's item on the watcher" '[ -n "$($SNI items)" ]'
ITEM=$($SNI items | head -1)
e2e_log "item: $ITEM"
e2e_check "Qt chose its D-Bus tray" grep -q "D-Bus tray available: true" "$E2E_LOG"
e2e_check "the item is Kirimo's (Id $($SNI prop "$ITEM" Id))" test "$($SNI prop "$ITEM" Id)" = Kirimo
# X11 docks match the window to its desktop entry by StartupWMClass.
e2e_check "the window's class is the desktop entry's StartupWMClass" \
    sh -c "xprop -id $MAIN WM_CLASS | grep -q '\"Kirimo\"\$'"

# Hidden by the minimise button; the host's activation brings it back.
e2e_click_button $MAIN "$SKIN" 16 0
e2e_wait_hidden $E2E_PID $MAIN
e2e_shot screen-hidden >/dev/null
$SNI activate "$ITEM" || e2e_fail "Activate failed"
e2e_wait_for "the window back after Activate" "e2e_main_window $E2E_PID"
MAIN=$E2E_WID
e2e_shot screen-activated >/dev/null
e2e_check "restored on top: the window is mapped" e2e_visible $E2E_PID $MAIN

# The menu on D-Bus: entries, the autostart tick and untick.
$SNI menu "$ITEM" >"$E2E_TMP/menu.txt"
e2e_log "menu: $(tr '\t\n' ' ;' <"$E2E_TMP/menu.txt")"
e2e_check "the menu holds ログイン時に起動, unticked" grep -qP '\tログイン時に起動\t0$' "$E2E_TMP/menu.txt"
e2e_check "the menu holds 終了" grep -qP '\t終了\t' "$E2E_TMP/menu.txt"
AUTOSTART="$XDG_CONFIG_HOME/autostart/org.example.kirimo.Kirimo.desktop"
$SNI click "$ITEM" ログイン時に起動
e2e_wait_for "the autostart entry" '[ -f "$AUTOSTART" ]'
e2e_wait_for "the menu showing the tick" '$SNI menu "$ITEM" | grep -qP "\tログイン時に起動\t1$"'
$SNI click "$ITEM" ログイン時に起動
e2e_wait_for "the autostart entry to go" '[ ! -e "$AUTOSTART" ]'

# Type an entry, hide the window, end through the menu's "終了".
read -r ex ey < <(e2e_skin_pair "$SKIN" 2)
e2e_click $MAIN $((ex + 6)) $((ey + 6))
e2e_paste $MAIN "D-Busから終了"
e2e_click_button $MAIN "$SKIN" 16 0
e2e_wait_hidden $E2E_PID $MAIN
$SNI click "$ITEM" 終了
e2e_check "ended through the D-Bus menu" e2e_wait_exit $E2E_PID 15
e2e_check "Kirimo ended cleanly (status ${E2E_RC:-none})" test "${E2E_RC:-1}" = 0
e2e_month_rows 2001 5 31 23 "23日 D-Busから終了"
e2e_check "the month file saved" e2e_file_is "$E2E_DATA/2001年5月.dat" "${E2E_ROWS[@]}"
