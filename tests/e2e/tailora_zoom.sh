# Tailora's replica zoomed with the keyboard under a window manager: at 200 %
# every replica pixel shows as 2 x 2, at 400 % as 4 x 4 with a grid line
# between pixels, and back at 100 % the replica is as it was; nothing of it
# writes set.ini. Screenshots under build/screenshots/zoom/.
source "$(dirname "$0")/tailora_lib.sh"
tl_init "$@"
e2e_stage Standard
tl_skin Standard

tl_start
tl_open_skin "$SKIN"
tl_page 1
tl_tab 2
before=$(md5sum <"$INI")
plain=$(e2e_shot 0-plain $E2E_WID)

# The replica stands at (0, 21); a few of its points, inside the window.
points="5,5 20,90 100,100 150,40 60,150"

e2e_key $E2E_WID ctrl+2
twice=$(e2e_shot 1-200 $E2E_WID)
for p in $points; do
    x=${p%,*} y=${p#*,}
    e2e_check "200 %: replica pixel $x,$y shows 2 x 2" \
        test "$(e2e_pixel "$twice" $((2 * x + 1)) $((21 + 2 * y + 1)))" = "$(e2e_pixel "$plain" $x $((21 + y)))"
done

e2e_key $E2E_WID ctrl+4
four=$(e2e_shot 2-400 $E2E_WID)
grid=0
for p in $points; do
    x=${p%,*} y=${p#*,}
    e2e_check "400 %: replica pixel $x,$y shows 4 x 4" \
        test "$(e2e_pixel "$four" $((4 * x + 2)) $((21 + 4 * y + 2)))" = "$(e2e_pixel "$plain" $x $((21 + y)))"
    [ "$(e2e_pixel "$four" $((4 * x)) $((21 + 4 * y + 2)))" != "$(e2e_pixel "$plain" $x $((21 + y)))" ] && grid=$((grid + 1))
done
e2e_check "400 %: a grid line between the pixels ($grid of 5)" test $grid -ge 4

e2e_key $E2E_WID ctrl+1
back=$(e2e_shot 3-back $E2E_WID)
for p in $points; do
    x=${p%,*} y=${p#*,}
    e2e_check "100 % again: pixel $x,$y as before" \
        test "$(e2e_pixel "$back" $x $((21 + y)))" = "$(e2e_pixel "$plain" $x $((21 + y)))"
done
e2e_check "zooming writes nothing" test "$(md5sum <"$INI")" = "$before"
e2e_stop_pid $E2E_PID
