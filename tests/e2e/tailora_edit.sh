# Tailora with the real mouse and keyboard under a window manager: open a
# skin through the dialog (a row, then Open), choose a page and an element
# tab, type into a field and compare set.ini's bytes after every keystroke;
# a refused key writes nothing; closing the window writes nothing and ends
# the program.
source "$(dirname "$0")/tailora_lib.sh"
tl_init "$@"
e2e_stage
tl_skin Night
cp "$INI" "$E2E_TMP/original.ini"

# expected_with SLOT TEXT: the original set.ini with one layout line replaced.
expected_with()
{
    sed "$((2 + $1))s/.*/$2\r/" "$E2E_TMP/original.ini" >"$E2E_TMP/expected.ini"
}

tl_start
tl_open_dialog
# Open without a row does nothing.
read -r x y <<<"$TL_OPEN_BUTTON"
e2e_click "$TL_DIALOG" "$x" "$y"
e2e_check "Open without a selection keeps the dialog" e2e_visible $E2E_PID "$TL_DIALOG"
read -r x y < <(tl_row_centre "$(tl_row_of $SKIN)")
e2e_click "$TL_DIALOG" "$x" "$y"
read -r x y <<<"$TL_OPEN_BUTTON"
e2e_click "$TL_DIALOG" "$x" "$y"
tl_wait_dialog_closed
e2e_shot opened $E2E_WID >/dev/null

# ToDo, 内容: field 2 is 未's 大きさ Ｘ, slot 18.
tl_page 2
tl_tab 2
e2e_shot todo-contents $E2E_WID >/dev/null
read -r x y < <(tl_field_at 72)
e2e_click $E2E_WID "$x" "$y"
e2e_key $E2E_WID ctrl+a
typed=""
for k in 1 5 0; do
    typed+=$k
    xdotool type --delay 0 "$k"
    expected_with 18 " $typed "
    e2e_wait_for "set.ini with $typed" 'cmp -s "$E2E_TMP/expected.ini" "$INI"' 5
    e2e_log "ok: after $typed set.ini holds it"
done
# A letter and a minus sign are refused: nothing is written.
stamp=$(stat -c '%i %Y.%y' "$INI")
xdotool type --delay 50 "x-"
e2e_settle 0.5
e2e_check "refused keys leave set.ini alone" test "$(stat -c '%i %Y.%y' "$INI")" = "$stamp"
e2e_check "set.ini still holds 150" cmp -s "$E2E_TMP/expected.ini" "$INI"
e2e_shot typed $E2E_WID >/dev/null
e2e_geometry $E2E_WID
e2e_check "the window fills the screen's width (${GW})" test "$GW" = 1280

# Closing ends the program and writes nothing.
stamp=$(stat -c '%i %Y.%y' "$INI")
xdotool windowactivate --sync $E2E_WID key --clearmodifiers alt+F4
e2e_wait_exit $E2E_PID || e2e_fail "Tailora did not end when its window closed"
e2e_check "ended with status 0" test "$E2E_RC" = 0
e2e_check "closing wrote nothing" test "$(stat -c '%i %Y.%y' "$INI")" = "$stamp"
