# The ToDo memo from outside, with the real mouse and keyboard on a fixed
# clock: dragging an open item onto the done list, drags released elsewhere,
# the pop-up menu's 追加 and 削除, the ToDoメモ dialog, and the exact bytes of
# ToDo.dat and ToDo2.dat after each step.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x --tray
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"
OPEN="$E2E_DATA/ToDo.dat"
DONE="$E2E_DATA/ToDo2.dat"

# Where the lists stand (skin pairs 8 to 11) and where their rows are: the
# lists keep the platform's font, one row every ROW_H pixels below the frame.
read -r ox oy < <(e2e_skin_pair "$SKIN" 8)
read -r ow oh < <(e2e_skin_pair "$SKIN" 9)
read -r dx dy < <(e2e_skin_pair "$SKIN" 10)
read -r dw dh < <(e2e_skin_pair "$SKIN" 11)
ROW_H=14
row_y() { echo $(($1 + 2 + ROW_H * $2 + ROW_H / 2)); } # LIST_Y ROW
OPEN_X=$((ox + 30))
DONE_X=$((dx + 30))

# todo_drag X1 Y1 X2 Y2 [SHOT]: a left-button drag in window pixels, in steps
# of more than the drag distance; X2 Y2 may lie outside the window. SHOT
# names a screenshot of the whole screen taken on the way, with the drag icon.
todo_drag()
{
    local x1=$1 y1=$2 x2=$3 y2=$4 shot=${5:-} i GX GY GW GH
    e2e_geometry $E2E_WID
    xdotool mousemove $((GX + x1)) $((GY + y1)) mousedown 1
    sleep 0.1
    for i in $(seq 1 10); do
        xdotool mousemove $((GX + x1 + (x2 - x1) * i / 10)) $((GY + y1 + (y2 - y1) * i / 10))
        sleep 0.05
        if [ "$i" = 8 ] && [ -n "$shot" ]; then
            sleep 0.2
            e2e_shot "$shot" >/dev/null
        fi
    done
    sleep 0.1
    xdotool mouseup 1
    e2e_settle 0.3
}

# todo_menu X Y: right click in window pixels; waits for the pop-up menu that
# opens at the pointer and sets MENU to its window, MX MY MW MH to its place.
todo_menu()
{
    local GX GY GW GH px py w end
    e2e_click $E2E_WID "$1" "$2" 3
    e2e_geometry $E2E_WID
    px=$((GX + $1)) py=$((GY + $2))
    MENU=""
    end=$(($(date +%s) + E2E_TIMEOUT))
    while [ -z "$MENU" ]; do
        for w in $(e2e_windows $E2E_PID); do
            [ "$w" = "$E2E_WID" ] && continue
            e2e_geometry "$w"
            if [ $((GX - px)) -ge -2 ] && [ $((GX - px)) -le 30 ] && [ $((GY - py)) -ge -2 ] && [ $((GY - py)) -le 30 ]; then
                MENU=$w MX=$GX MY=$GY MW=$GW MH=$GH
            fi
        done
        [ -n "$MENU" ] && break
        [ "$(date +%s)" -lt $end ] || e2e_fail "no pop-up menu after a right click at $1,$2"
        sleep 0.05
    done
    e2e_settle 0.2
}

# todo_choose first|last: clicks the menu's first or last entry (追加 is
# first, 削除 last) and waits for the menu to close.
todo_choose()
{
    local y
    case $1 in
    first) y=$((MY + 12)) ;;
    last) y=$((MY + MH - 12)) ;;
    esac
    xdotool mousemove $((MX + MW / 2)) "$y" click 1
    e2e_wait_hidden $E2E_PID "$MENU"
    e2e_settle 0.2
}

todo_show_panel()
{
    e2e_click_button $E2E_WID "$SKIN" 20 6
    e2e_settle 0.3
}

# --- 3 May 2001, 9:05: four open items, one done --------------------------------
e2e_write_data ToDo.dat a b c 牛乳を買う
e2e_write_data ToDo2.dat "05/01 18:30 電話する"
e2e_kirimo_start --faketime '2001-05-03 09:05:00'
todo_show_panel
e2e_shot 1-start $E2E_WID >/dev/null

# Nothing is selected yet (the first row is only the current one): 削除 from
# the open list's menu, which holds 追加 too, changes nothing.
todo_menu $OPEN_X "$(row_y $oy 6)"
e2e_shot 2-menu-open-list >/dev/null
e2e_check "the open list's menu has 追加, a separator and 削除 (height $MH)" test "$MH" -gt 40
todo_choose last
e2e_check "削除 with nothing selected keeps ToDo.dat" e2e_file_is "$OPEN" a b c 牛乳を買う
e2e_check "削除 with nothing selected keeps ToDo2.dat" e2e_file_is "$DONE" "05/01 18:30 電話する"

# Drags released anywhere but on the done list change nothing.
todo_drag $OPEN_X "$(row_y $oy 1)" $OPEN_X "$(row_y $oy 9)"
e2e_check "a drag released over the open list keeps ToDo.dat" e2e_file_is "$OPEN" a b c 牛乳を買う
e2e_check "a drag released over the open list keeps ToDo2.dat" e2e_file_is "$DONE" "05/01 18:30 電話する"
e2e_geometry $E2E_WID
todo_drag $OPEN_X "$(row_y $oy 1)" $((20 - GX)) $((1000 - GY))
e2e_check "a drag released outside the window keeps ToDo.dat" e2e_file_is "$OPEN" a b c 牛乳を買う
e2e_check "a drag released outside the window keeps ToDo2.dat" e2e_file_is "$DONE" "05/01 18:30 電話する"
e2e_check "Kirimo still runs after the drags" e2e_alive $E2E_PID

# b dragged onto the done list: stamped and appended there, gone from the open list.
todo_drag $OPEN_X "$(row_y $oy 1)" $((DONE_X + 40)) "$(row_y $dy 6)" 3-dragging
e2e_check "completing b rewrites ToDo.dat" e2e_file_is "$OPEN" a c 牛乳を買う
e2e_check "completing b appends its stamped row to ToDo2.dat" e2e_file_is "$DONE" "05/01 18:30 電話する" "05/03 09:05 b"

# 追加: the dialog takes the typed item; Enter adds it and ToDo.dat has it at once.
todo_menu $OPEN_X "$(row_y $oy 8)"
todo_choose first
e2e_wait_for "the ToDoメモ dialog" 'DIALOG=$(xdotool search --onlyvisible --name "^ToDoメモ$" 2>/dev/null | head -1); [ -n "$DIALOG" ]'
e2e_type "$DIALOG" "buy bread 2x"
e2e_shot 4-dialog >/dev/null
e2e_key "$DIALOG" Return
e2e_check "Enter in the dialog writes the new item at the bottom of ToDo.dat" \
    e2e_file_is "$OPEN" a c 牛乳を買う "buy bread 2x"
e2e_check "the dialog closed after Enter" eval '! e2e_visible $E2E_PID $DIALOG'
e2e_check "adding leaves ToDo2.dat alone" e2e_file_is "$DONE" "05/01 18:30 電話する" "05/03 09:05 b"

# 削除 on the done list deletes the row picked last with the left button (the
# first done row, picked after an open row), not the one right-clicked.
e2e_click $E2E_WID $OPEN_X "$(row_y $oy 0)"
e2e_click $E2E_WID $DONE_X "$(row_y $dy 0)"
todo_menu $DONE_X "$(row_y $dy 1)"
e2e_shot 5-menu-done-list >/dev/null
e2e_check "the done list's menu has 削除 alone (height $MH)" test "$MH" -lt 40
todo_choose last
e2e_check "削除 removes the done row picked with the left button" e2e_file_is "$DONE" "05/03 09:05 b"
e2e_check "deleting a done row leaves ToDo.dat alone" e2e_file_is "$OPEN" a c 牛乳を買う "buy bread 2x"
e2e_shot 6-lists-after $E2E_WID >/dev/null

e2e_kirimo_close "$SKIN"
e2e_check "Kirimo ended with status 0 (got $E2E_RC)" test "$E2E_RC" = 0
e2e_check "closing keeps ToDo.dat" e2e_file_is "$OPEN" a c 牛乳を買う "buy bread 2x"
e2e_check "closing keeps ToDo2.dat" e2e_file_is "$DONE" "05/03 09:05 b"

# --- 31 December, 23:59: the last open item completed, no done file yet ----------
e2e_write_data ToDo.dat 牛乳を買う
rm -f "$DONE"
e2e_kirimo_start --faketime '2001-12-31 23:59:00'
todo_show_panel
todo_drag $OPEN_X "$(row_y $oy 0)" $DONE_X "$(row_y $dy 0)" 7-dragging-japanese
e2e_check "completing the last open item deletes ToDo.dat" test ! -e "$OPEN"
e2e_check "completing the last open item creates ToDo2.dat" e2e_file_is "$DONE" "12/31 23:59 牛乳を買う"
e2e_shot 8-all-done $E2E_WID >/dev/null
e2e_kirimo_close "$SKIN"
e2e_check "Kirimo ended with status 0 (got $E2E_RC)" test "$E2E_RC" = 0
e2e_check "closing does not bring ToDo.dat back" test ! -e "$OPEN"
