# Kirimo and Tailora as native Wayland programs (QT_QPA_PLATFORM=wayland)
# under weston: the window shows, a drag on its background moves it through
# the compositor, an alarm rings and reaches the notification server, a
# second start brings back the first; Tailora's window and its
# "フォルダを開く". Without Qt's Wayland plugin Kirimo runs through X11.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require_tools convert dunst dunstctl
e2e_start_x
e2e_start_weston
e2e_start_bus
dunst >"$E2E_TMP/dunst.log" 2>&1 &
e2e_own_pid $!
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"
e2e_write_data Ala.dat "一回　12:00　昼休み"
export QT_QPA_PLATFORM=wayland

# wl_pointer_to X Y: the pointer goes there along a path, as a hand moves
# it; weston was seen to take a single jump across its window for a move
# to somewhere else.
wl_pointer_to()
{
    local x0 y0 i X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    x0=$X y0=$Y
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((x0 + ($1 - x0) * i / 10)) $((y0 + ($2 - y0) * i / 10))
        sleep 0.02
    done
    sleep 0.2
}
wl_click() { wl_pointer_to "$1" "$2"; xdotool click 1; }

# weston's screen in X coordinates.
e2e_geometry $E2E_WESTON_WID
SX=$GX SY=$GY

AUDIO="$E2E_TMP/bell.raw"
e2e_launch --faketime '2001-05-23 11:59:50' --audio "$AUDIO" "$E2E_PROG/Kirimo"
FIRST=$E2E_PID
e2e_wait_for "Kirimo's window on weston" 'e2e_wayland_windows start; [ "$WW" -gt 100 ]'
e2e_check "Kirimo runs on Wayland" e2e_alive $FIRST
e2e_check "Kirimo chose Qt's Wayland plugin: no X window of its own" test -z "$(xdotool search --onlyvisible --pid $FIRST 2>/dev/null)"
X0=$WX Y0=$WY
e2e_log "Kirimo at $X0,$Y0 ${WW}x$WH"
read -r skw skh < <(e2e_picture_size "$E2E_PROG/skin/$SKIN/$(e2e_skin_line "$SKIN" 1)")
e2e_check "the window is the skin's size (${WW}x$WH, skin ${skw}x$skh)" \
    test "$((WW - skw))" -ge -2 -a "$((WW - skw))" -le 2

# A drag on the background: the compositor moves the window.
read -r bx by < <(e2e_background_spot "$SKIN")
x=$((SX + X0 + bx)) y=$((SY + Y0 + by))
# The pointer rests on the window before the press, as a hand's does: the
# compositor gives the window the pointer on its first motion there.
wl_pointer_to $x $y
xdotool mousedown 1
sleep 0.1
# The compositor takes over the move only while the button is still down
# when Kirimo's request reaches it: the hand moves at a hand's pace and
# rests before it lets go.
for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((x + 60 * i / 8)) $((y + 40 * i / 8))
    sleep 0.1
done
sleep 0.5
xdotool mouseup 1
e2e_settle 0.3
e2e_wayland_windows moved
e2e_check "a background drag moved the window by (60,40) (from $X0,$Y0 to $WX,$WY)" \
    test "$((WX - X0)) $((WY - Y0))" = "60 40"

# The alarm at 12:00: the bell rings and the server has its notification.
e2e_wait_for "the bell sound" "test -e '$AUDIO'" 15
e2e_wait_for "the notification" '[ "$(dunstctl count displayed)" = 1 ]' 5
e2e_settle 1
e2e_check "the bell sounds on Wayland" e2e_audible "$AUDIO" 0.5 0.5
# The bell, wherever the compositor put it: what is drawn beside the main window.
MX=$((X0 + 60)) MY=$((Y0 + 40))
E2E_WAYLAND_KNOWN="$MX,$MY:$((MX + skw + 2)),$((MY + skh + 2))"
e2e_wayland_windows bell
E2E_WAYLAND_KNOWN=""
e2e_check "the bell shows (${WW}x$WH at $WX,$WY)" test "$WW" -gt 50
e2e_shot bell-and-notification >/dev/null
dunstctl close-all
wl_click $((SX + WX + WW / 2)) $((SY + WY + WH / 2))
e2e_settle 0.5
e2e_wayland_windows bell-stopped
e2e_check "the click closed the bell: the main window alone (${WW}x$WH at $WX,$WY)" \
    test "$WX $WY" = "$MX $MY" -a "$WH" -le $((skh + 2))

# Minimised (there is no tray on weston), then a second start: the first
# comes back and the second ends.
read -r mx my < <(e2e_button_centre "$SKIN" 16 0)
wl_click $((SX + MX + mx)) $((SY + MY + my))
e2e_settle 0.5
# What is left is the message saying where the window went: its OK button
# sits at its bottom right.
e2e_wayland_windows minimised-told
e2e_check "the message says where the window went (${WW}x$WH)" test "$WW" -gt 200 -a "$WH" -lt 200
wl_click $((SX + WX + WW - 50)) $((SY + WY + WH - 25))
e2e_settle 0.5
e2e_wayland_windows minimised
e2e_check "minimised: gone from the screen (${WW}x$WH)" test "$WW" = 0
e2e_launch "$E2E_PROG/Kirimo"
SECOND=$E2E_PID
e2e_check "the second start ends by itself" e2e_wait_exit $SECOND 15
e2e_wait_for "the first window back" 'e2e_wayland_windows raised; [ "$WW" -gt 100 ]' 10
e2e_check "the first one still runs" e2e_alive $FIRST
e2e_stop_pid $FIRST

# Tailora: its window, and the open-skin dialog beside it.
e2e_launch "$E2E_PROG/Tailora"
TAILORA=$E2E_PID
e2e_wait_for "Tailora's window on weston" 'e2e_wayland_windows tailora; [ "$WW" -gt 100 ]'
e2e_check "Tailora runs on Wayland" e2e_alive $TAILORA
TX=$WX TY=$WY TW=$WW TH=$WH
e2e_log "Tailora at $TX,$TY ${TW}x$TH"
# Its open-skin dialog: the toolbar's first button (below the title bar the
# client draws itself on weston).
wl_click $((SX + TX + 13)) $((SY + TY + 40))
e2e_settle 1
E2E_WAYLAND_KNOWN="$TX,$TY:$((TX + TW)),$((TY + TH))"
e2e_wayland_windows tailora-open
E2E_WAYLAND_KNOWN=""
e2e_shot tailora-open-screen "$E2E_WESTON_WID" >/dev/null
e2e_check "the open-skin dialog shows" bash -c "! cmp -s '$E2E_SHOTS/tailora.png' '$E2E_SHOTS/tailora-open-screen.png'"
e2e_stop_pid $TAILORA

# A Qt without its Wayland plugin (qt6-wayland not installed): Kirimo runs
# through X11 instead of ending. qt.conf beside the program gives it plugins
# of which the platforms are only xcb.
QTPLUGINS=$(dirname "$(ls -d /usr/lib/*/qt6/plugins/platforms | head -1)")
mkdir -p "$E2E_TMP/plugins/platforms"
for d in "$QTPLUGINS"/*; do
    [ "$(basename "$d")" = platforms ] || ln -s "$d" "$E2E_TMP/plugins/"
done
ln -s "$QTPLUGINS/platforms/libqxcb.so" "$E2E_TMP/plugins/platforms/"
printf '[Paths]\nPlugins=%s\n' "$E2E_TMP/plugins" >"$E2E_PROG/qt.conf"
e2e_launch "$E2E_PROG/Kirimo"
e2e_wait_window $E2E_PID 15
e2e_check "without the Wayland plugin Kirimo runs on X11" e2e_alive $E2E_PID
e2e_shot no-plugin-x11 >/dev/null
e2e_stop_pid $E2E_PID
rm -f "$E2E_PROG/qt.conf"
