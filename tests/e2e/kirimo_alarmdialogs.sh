# The alarm panel's menu and its two windows from outside, with every
# installed skin: a "毎日" alarm set with the spinner arrows and a typed memo,
# in Ala.dat at once after Enter; the hourglass set to one minute, counting
# at once and back in its setting state after Stop. Screenshots of the
# dialog and of the hourglass in both states.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x --openbox
e2e_stage
e2e_need_program Kirimo
e2e_require_tools compare comm

skins=$(e2e_skins)
[ -n "$skins" ] || e2e_fail "no skin installed"

# outer_height WID: the height of the window with its frame.
outer_height()
{
    local GX GY GW GH ext
    e2e_geometry "$1"
    ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r _ _ top bottom <<<"${ext:-0,0,0,0}"
    echo $((GH + top + bottom))
}

# same_top A.png B.png: the pictures agree above the memo row (the caret
# in the memo box blinks).
same_top()
{
    compare -metric AE "$1[204x44+0+0]" "$2[204x44+0+0]" null: 2>/dev/null
}

# popup_menu WID X Y KEY...: right-click the window and pick a menu item with
# the keys (the menu grabs the keyboard while it is open).
popup_menu()
{
    local w=$1 x=$2 y=$3
    shift 3
    local before after
    before=$(e2e_windows $E2E_PID | sort)
    e2e_click "$w" "$x" "$y" 3
    e2e_wait_for "the alarm menu" '[ "$(e2e_windows $E2E_PID | sort)" != "$before" ]' 5
    after=$(comm -13 <(echo "$before") <(e2e_windows $E2E_PID | sort) | head -1)
    [ -n "${MENU_SHOT:-}" ] && e2e_shot "$MENU_SHOT" "$after" >/dev/null
    xdotool key --delay 60 "$@"
    e2e_settle 0.3
}

# The arrows of a spinner at (X,Y), 17x28 in its window: the upper half
# steps up, the lower half down.
spin() # WID X Y up|down COUNT
{
    local i dy=7
    [ "$4" = down ] && dy=21
    for ((i = 0; i < $5; i++)); do
        xdotool mousemove --window "$1" $(($2 + 8)) $(($3 + dy)) click 1
        sleep 0.08
    done
    e2e_settle 0.2
}

for skin in $skins; do
    e2e_log "skin $skin"
    rm -f "$E2E_DATA"/*.dat "$E2E_DATA"/*.ini
    e2e_write_settings ピッ.wav "$skin"
    e2e_write_data Ala.dat "水曜　18:00　英会話"
    e2e_kirimo_start --faketime '2001-05-23 10:15:00'
    main=$E2E_WID
    e2e_click_button $main "$skin" 22 8
    read -r lx ly < <(e2e_skin_pair "$skin" 12)

    # --- the alarm dialog -------------------------------------------------
    # Down, Down: the second item, "毎日".
    MENU_SHOT="$skin/menu" popup_menu $main $((lx + 30)) $((ly + 40)) Down Down Return
    e2e_wait_window $E2E_PID 5 --all --name '^アラーム$'
    dialog=$E2E_WID
    # Hour: down from 0 wraps to 23. Minute: down to 59, up wraps to 0, then 5.
    spin $dialog 54 29 down 1
    spin $dialog 140 29 down 1
    spin $dialog 140 29 up 6
    # The dialog opens with the hour taking the keys; the memo by a click.
    e2e_click $dialog 120 78
    e2e_type $dialog "call Bob"
    e2e_shot "$skin/dialog" $dialog >/dev/null
    e2e_check "$skin: nothing written before OK" e2e_file_is "$E2E_DATA/Ala.dat" "水曜　18:00　英会話"
    e2e_key $dialog Return
    e2e_check "$skin: Enter writes the new row at the end of Ala.dat at once" \
        e2e_file_is "$E2E_DATA/Ala.dat" "水曜　18:00　英会話" "毎日　23:05　call Bob"
    e2e_wait_hidden $E2E_PID $dialog
    e2e_shot "$skin/list" $main >/dev/null

    # --- the hourglass ----------------------------------------------------
    # Up, Up from the end of the menu: "削除", then "砂時計".
    popup_menu $main $((lx + 30)) $((ly + 40)) Up Up Return
    e2e_wait_window $E2E_PID 5 --all --name '^砂時計$'
    glass=$E2E_WID
    e2e_settle 0.3
    e2e_check "$skin: the hourglass is 1785 twips high to set (got $(outer_height $glass) px)" \
        test "$(outer_height $glass)" = 119
    e2e_shot "$skin/hourglass-setting-0" $glass >/dev/null
    # OK with 0 minutes does nothing.
    e2e_click $glass 167 23
    e2e_check "$skin: OK with 0 minutes keeps the setting state" test "$(outer_height $glass)" = 119
    spin $glass 68 9 up 1
    # The press of OK took the focus; the memo box gets it back by a click.
    e2e_click $glass 100 58
    e2e_type $glass "tea"
    e2e_shot "$skin/hourglass-setting" $glass >/dev/null
    e2e_click $glass 167 23
    e2e_shot "$skin/hourglass-counting" $glass >/dev/null
    e2e_check "$skin: counting, the hourglass is 1440 twips high (got $(outer_height $glass) px)" \
        test "$(outer_height $glass)" = 96
    sleep 1.5
    e2e_shot "$skin/hourglass-counting-later" $glass >/dev/null
    e2e_check "$skin: the count moves on" \
        eval '! same_top "$E2E_SHOTS/$skin/hourglass-counting.png" "$E2E_SHOTS/$skin/hourglass-counting-later.png"'
    # Stop stands where OK stood.
    e2e_click $glass 167 23
    # Off the button again, so that it is not drawn lit up by the pointer.
    xdotool mousemove --window $glass 100 90
    e2e_settle 0.3
    e2e_check "$skin: Stop returns to the setting state (height $(outer_height $glass) px)" \
        test "$(outer_height $glass)" = 119
    e2e_shot "$skin/hourglass-stopped" $glass >/dev/null
    e2e_check "$skin: after Stop the window looks as it did when opened" \
        same_top "$E2E_SHOTS/$skin/hourglass-setting-0.png" "$E2E_SHOTS/$skin/hourglass-stopped.png"
    e2e_check "$skin: the hourglass wrote no alarm" \
        e2e_file_is "$E2E_DATA/Ala.dat" "水曜　18:00　英会話" "毎日　23:05　call Bob"

    # The close button ends it with the hourglass still open.
    E2E_WID=$main
    e2e_kirimo_close "$skin"
    e2e_check "$skin: ended with status 0" test "$E2E_RC" = 0
done
