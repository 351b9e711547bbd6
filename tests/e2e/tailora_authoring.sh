# Tailora under a window manager with the real mouse and keyboard: the day
# list dragged in the replica lands where the mouse left it and set.ini says
# so, Esc during a drag puts it back, Ctrl+Z takes the drag back and Ctrl+Y
# does it again; the skin check pane names a problem the drag makes and
# leads to it. Screenshots under build/screenshots/authoring/.
source "$(dirname "$0")/tailora_lib.sh"
tl_init "$@"
e2e_stage Standard
tl_skin Standard

tl_start
tl_open_skin "$SKIN"
tl_page 1
tl_tab 2
e2e_shot 0-opened $E2E_WID >/dev/null
before=$(md5sum <"$INI")

# free_drag X1 Y1 X2 Y2: pressed, then Alt held for the moves and the drop.
free_drag()
{
    e2e_press $E2E_WID "$1" "$2"
    xdotool keydown Alt_L
    local i
    for i in 1 2 3 4; do
        e2e_moveto $E2E_WID $(($1 + ($3 - $1) * i / 4)) $(($2 + ($4 - $2) * i / 4))
    done
    e2e_release
    xdotool keyup Alt_L
    e2e_settle 0.2
}

# The replica stands at (0, 21) in the window; the day list at pair 0.
read -r x y < <(e2e_skin_pair "$SKIN" 0)
read -r w h < <(e2e_skin_pair "$SKIN" 1)
cx=$((x + w / 2)) cy=$((21 + y + h / 2))

# Esc during a drag: nothing moves, nothing is written.
e2e_press $E2E_WID $cx $cy
e2e_moveto $E2E_WID $((cx + 40)) $((cy + 30))
e2e_moveto $E2E_WID $((cx + 60)) $((cy + 40))
e2e_shot 1-dragging $E2E_WID >/dev/null
xdotool key Escape
e2e_settle 0.2
e2e_release
e2e_check "Esc during a drag leaves set.ini as it was" test "$(md5sum <"$INI")" = "$before"
e2e_check "Esc puts the day list back at $x $y" test "$(e2e_skin_pair "$SKIN" 0)" = "$x $y"

# The drag itself, Alt held once it started (a window manager takes an Alt
# press of the button for itself): where the pointer goes, no snapping.
mtime0=$(stat -c %Y.%i "$INI")
free_drag $cx $cy $((cx + 30)) $((cy + 12))
e2e_settle 0.3
e2e_shot 2-dropped $E2E_WID >/dev/null
e2e_check "the drop stores the day list at $((x + 30)) $((y + 12)) (set.ini says $(e2e_skin_pair "$SKIN" 0))" \
    test "$(e2e_skin_pair "$SKIN" 0)" = "$((x + 30)) $((y + 12))"
e2e_check "the size stays $w $h" test "$(e2e_skin_pair "$SKIN" 1)" = "$w $h"
e2e_check "set.ini was replaced" test "$(stat -c %Y.%i "$INI")" != "$mtime0"
after=$(md5sum <"$INI")

# The replica shows it there: the list's white background at its new corner.
shot=$(e2e_shot 2-dropped $E2E_WID)
e2e_check "the replica shows the list at its new place" \
    test "$(e2e_pixel "$shot" $((x + 30 + 5)) $((21 + y + 12 + 5)))" = "255,255,255"

# Ctrl+Z, then Ctrl+Y.
e2e_key $E2E_WID ctrl+z
e2e_shot 3-undone $E2E_WID >/dev/null
e2e_check "Ctrl+Z puts set.ini back byte for byte" test "$(md5sum <"$INI")" = "$before"
e2e_check "Ctrl+Z puts the day list back at $x $y" test "$(e2e_skin_pair "$SKIN" 0)" = "$x $y"
e2e_key $E2E_WID ctrl+y
e2e_check "Ctrl+Y does it again" test "$(md5sum <"$INI")" = "$after"

# Without Alt, a drop 2 pixels from the background's left edge snaps onto it.
e2e_drag $E2E_WID $((cx + 30)) $((cy + 12)) $((cx - x + 2)) $((cy + 12))
e2e_shot 3-snapped $E2E_WID >/dev/null
read -r sx _ < <(e2e_skin_pair "$SKIN" 0)
e2e_check "the drag snaps the day list to the left edge ($sx)" test "$sx" = 0
e2e_key $E2E_WID ctrl+z
e2e_check "Ctrl+Z takes the snapped drag back" test "$(md5sum <"$INI")" = "$after"

# Off the background: the check pane says so; a click on the problem
# selects the list, and the arrow keys bring it back.
read -r bw bh < <(e2e_picture_size "$E2E_PROG/skin/$SKIN/$(e2e_skin_line "$SKIN" 1)")
free_drag $((cx + 30)) $((cy + 12)) $((cx + 30 + bw - x - 40)) $((cy + 12))
e2e_settle 0.3
e2e_shot 4-outside $E2E_WID >/dev/null
e2e_check "the day list now lies past the right edge" test "$(e2e_skin_line "$SKIN" 2)" -gt $((bw - w))
outside=$(md5sum <"$INI")
e2e_key $E2E_WID ctrl+z
e2e_check "Ctrl+Z brings it back" test "$(md5sum <"$INI")" = "$after"
e2e_key $E2E_WID ctrl+shift+z
e2e_check "Ctrl+Shift+Z puts it out again" test "$(md5sum <"$INI")" = "$outside"

# From another page, the problem's row in the check pane (at the bottom of
# the window) leads back to the list; Shift+Left moves it 10 pixels a press.
tl_page 2
e2e_shot 5-other-page $E2E_WID >/dev/null
e2e_geometry $E2E_WID
e2e_click $E2E_WID 200 $((GH - 150 + 30))
e2e_shot 6-problem-chosen $E2E_WID >/dev/null
x_out=$(e2e_skin_line "$SKIN" 2)
presses=$(( (x_out - (bw - w) + 9) / 10 ))
keys=()
for ((i = 0; i < presses; i++)); do keys+=(shift+Left); done
e2e_key $E2E_WID "${keys[@]}"
e2e_check "$presses presses of Shift+Left move the list 10 pixels each" \
    test "$(e2e_skin_line "$SKIN" 2)" = "$((x_out - 10 * presses))"
e2e_shot 7-inside-again $E2E_WID >/dev/null

e2e_stop_pid $E2E_PID
