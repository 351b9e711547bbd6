# Moving the borderless window under a window manager: only its own
# background starts a move, a press on a label does what the label does (the
# month number opens the calendar), and no click, however quick, leaves the
# window following the pointer.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x --openbox
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"

e2e_kirimo_start --faketime '2001-05-23 11:59:57'

read -r MX MY < <(e2e_skin_pair "$SKIN" 6)
read -r CX CY < <(e2e_skin_pair "$SKIN" 7)
read -r BX BY < <(e2e_background_spot "$SKIN")
# name x y: inside the month number, the year label (55 px right of it, 57 x
# 17), the clock (33 px right of pair 7, 89 x 41) and bare background.
SPOTS=("month-number $((MX + 8)) $((MY + 20))"
    "year $((MX + 55 + 20)) $((MY + 8))"
    "clock $((CX + 33 + 40)) $((CY + 20))"
    "background $BX $BY")

# The window stands where it stood after the pointer has wandered off.
window_stays()
{
    local what=$1 x0 y0 i GX GY GW GH
    e2e_main_window $E2E_PID
    e2e_geometry $E2E_WID
    x0=$GX y0=$GY
    for i in 1 2 3 4 5 6; do
        xdotool mousemove $((x0 + 200 + 25 * i)) $((y0 + 150 + 15 * i))
        sleep 0.05
    done
    e2e_settle 0.4
    e2e_geometry $E2E_WID
    if [ "$GX $GY" != "$x0 $y0" ]; then
        echo "  $what: the window followed the pointer from $x0,$y0 to $GX,$GY" >&2
        # End the move the window manager is still running, and put it back.
        xdotool key Escape click 1
        e2e_settle 0.3
        xdotool windowmove $E2E_WID "$x0" "$y0"
        e2e_settle 0.3
        return 1
    fi
}

for spot in "${SPOTS[@]}"; do
    read -r name x y <<<"$spot"
    # As quick as a click can be: press and release in one go. Whether a
    # move that starts too late catches the release is a race; a few tries
    # show it.
    for try in 1 2 3 4; do
        xdotool mousemove --window $E2E_WID "$x" "$y" click 1
        e2e_check "a quick click on the $name leaves no move running ($try)" window_stays "$name"
    done
    # A slower click, the button held a moment.
    xdotool mousemove --window $E2E_WID "$x" "$y" mousedown 1 sleep 0.15 mouseup 1
    e2e_check "a held click on the $name leaves no move running" window_stays "$name"
    # Calendars opened by the month number are looked at below.
    for w in $(xdotool search --onlyvisible --pid $E2E_PID --name 'カレンダー' 2>/dev/null); do
        CALENDAR=$w
    done
done

e2e_check "the month number still opens the calendar" test -n "${CALENDAR:-}"
if [ -n "${CALENDAR:-}" ]; then
    e2e_shot calendar "$CALENDAR" >/dev/null
    # Its "close" button below the month.
    e2e_click "$CALENDAR" 160 296
    e2e_wait_hidden $E2E_PID "$CALENDAR"
fi

# A drag that begins on a label does not move the window; one on the
# background does.
e2e_main_window $E2E_PID
e2e_geometry $E2E_WID
X0=$GX Y0=$GY
read -r _ x y <<<"${SPOTS[2]}"
e2e_drag $E2E_WID "$x" "$y" $((x + 60)) $((y + 40))
e2e_check "a drag from the clock leaves no move running" window_stays "clock drag"
e2e_geometry $E2E_WID
e2e_check "a drag from the clock does not move the window (from $X0,$Y0 to $GX,$GY)" test "$GX $GY" = "$X0 $Y0"
e2e_check_drag $E2E_PID "$SKIN"
e2e_check "after a drag no move is left running" window_stays "background drag"

e2e_kirimo_close "$SKIN"
