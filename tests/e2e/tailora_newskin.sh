# A skin made from nothing in Tailora with the real mouse and keyboard under a
# window manager: "新規スキン" with a name and a background, a panel button
# picture placed by its fields, the text colour, the author. Then Kirimo
# starts with that skin and its window is compared with Tailora's replica
# (screenshots of both under build/screenshots/tailora_newskin/).
source "$(dirname "$0")/tailora_lib.sh"
tl_init "$@"
e2e_require_tools convert compare
e2e_stage
e2e_need_program Tailora
e2e_need_program Kirimo

SKIN="試作skin"
PICS="$E2E_TMP/絵 置き場"
mkdir -p "$PICS"
convert -size 240x180 gradient:'#3050a0'-'#a0c0f0' "BMP3:$PICS/空の背景.bmp"
convert -size 64x24 xc:'#e03020' -fill '#ffe040' -draw 'rectangle 4,4 20,19' "BMP3:$PICS/予定.bmp"
PKG="$E2E_PROG/skin/$SKIN"


# set_field Y VALUE: the number field at that top + 9 gets VALUE.
set_field()
{
    e2e_click $MAIN $COL2 "$1"
    e2e_key $MAIN ctrl+a
    e2e_type $MAIN "$2"
}

line() { sed -n "${1}p" "$PKG/set.ini" | tr -d '\r' | iconv -f CP932 -t UTF-8; }

tl_start
TAILORA=$E2E_PID
MAIN=$E2E_WID
e2e_wait_for "the maximised editor" 'e2e_geometry $MAIN && [ "$GW" = 1280 ]'
TL_W=$GW
# The side panel's columns, 24 and 72 right of the page tabs: captions and
# colour boxes, fields and buttons (the middle of a 33-pixel button).
COL1=$((TL_W - 116 + 24))
COL2=$((TL_W - 116 + 72 + 16))

# --- 新規スキン --------------------------------------------------------------
e2e_click $MAIN 35 10
e2e_wait_named $TAILORA 新規スキン
NEW=$E2E_W
# ＯＫ with nothing given: the message box, and nothing is made.
e2e_click $NEW 114 88
e2e_wait_named $TAILORA None
e2e_shot 1-missing-input >/dev/null
e2e_key "$E2E_W" Return
e2e_check "nothing made without a name and a picture" test -z "$(ls -A "$E2E_PROG/skin" | grep -F "$SKIN")"
e2e_click $NEW 150 22
e2e_paste $NEW "$SKIN"
choose_file 230 52 "$PICS/空の背景.bmp" $NEW
e2e_shot 2-new-skin-dialog $NEW >/dev/null
e2e_click $NEW 114 88
e2e_wait_hidden $TAILORA $NEW
e2e_check "the package folder holds set.ini and the background" test -f "$PKG/set.ini" -a -f "$PKG/空の背景.bmp"
e2e_check "the background is copied unchanged" cmp -s "$PICS/空の背景.bmp" "$PKG/空の背景.bmp"
e2e_check "set.ini has 76 lines" test "$(wc -l <"$PKG/set.ini")" = 76
e2e_check "line 1 names the background ($(line 1))" test "$(line 1)" = "空の背景.bmp"
e2e_check "the author is the skin's name ($(line 76))" test "$(line 76)" = "$SKIN"

# --- the schedule button's picture and place (page 1, "ボタン") --------------
choose_file $COL2 64 "$PICS/予定.bmp"
set_field 89 20
set_field 105 40
e2e_check "slot 4 names the picture ($(line 62))" test "$(line 62)" = "予定.bmp"
e2e_check "the picture is copied into the package" cmp -s "$PICS/予定.bmp" "$PKG/予定.bmp"
e2e_check "pair 18 is 20, 40 ($(line 38),$(line 39))" test "$(line 38)$(line 39)" = " 20  40 "

# --- text colour and author (page 6, "ボタン") --------------------------------
tl_page 6
e2e_click $MAIN $((COL1 + 16)) 312
e2e_wait_named $TAILORA "Select Color"
COLOUR=$E2E_W
e2e_key $COLOUR alt+h ctrl+a
e2e_type $COLOUR "#ff0000"
e2e_shot 3-colour-dialog $COLOUR >/dev/null
e2e_key $COLOUR Return
e2e_wait_hidden $TAILORA $COLOUR
e2e_check "the text colour is 255 ($(line 74))" test "$(line 74)" = 255
e2e_click $MAIN $((COL1 + 40)) 265
e2e_key $MAIN ctrl+a
e2e_type $MAIN "Ann"
e2e_check "the author is Ann ($(line 76))" test "$(line 76)" = Ann
e2e_shot 4-skin-page $MAIN >/dev/null

# --- the replica of the schedule and About pages -----------------------------
tl_page 5
e2e_settle 0.3
shot=$(e2e_shot 5-tailora-about $MAIN)
convert "$shot" -crop 240x180+0+21 +repage "$E2E_SHOTS/5-replica-about.png"
tl_page 1
e2e_settle 0.3
shot=$(e2e_shot 6-tailora-schedule $MAIN)
convert "$shot" -crop 240x180+0+21 +repage "$E2E_SHOTS/6-replica-schedule.png"
# Red text in the About replica: the author's line.
e2e_check "the About replica shows red text" \
    test "$(convert "$E2E_SHOTS/5-replica-about.png" -fuzz 15% -fill black +opaque '#ff0000' -format '%[fx:mean>0]' info:)" = 1

e2e_key $MAIN alt+F4
e2e_wait_exit $TAILORA || e2e_fail "Tailora did not end on alt+F4"

# --- Kirimo with the new skin -------------------------------------------------
e2e_write_settings ピアノ.wav "$SKIN"
e2e_kirimo_start --faketime '2001-05-23 10:15:00'
e2e_geometry $E2E_WID
# The skin has pictures for one panel button only: the others, minimise and
# close stand as plain buttons on a strip below the background.
e2e_check "Kirimo's window is the background + 2 wide, with a strip below (${GW}x$GH)" \
    test "$GW" = 242 -a "$GH" -gt 182
shot=$(e2e_shot 7-kirimo $E2E_WID)
convert "$shot" -crop 240x180+0+0 +repage "$E2E_SHOTS/7-kirimo-inner.png"
# Kirimo draws its background from its window's top-left corner. The button
# picture stands at (20, 40) in both, pixel for pixel.
for f in 6-replica-schedule 7-kirimo-inner; do
    convert "$E2E_SHOTS/$f.png" -crop 64x24+20+40 +repage "$E2E_TMP/$f.button.png"
done
diff=$(compare -metric AE "$E2E_TMP/6-replica-schedule.button.png" "$E2E_TMP/7-kirimo-inner.button.png" null: 2>&1)
e2e_check "the schedule button is the same in Kirimo and the replica ($diff pixels differ)" test "$diff" = 0
e2e_check "Kirimo's button is the chosen picture" \
    test "$(compare -metric AE "$E2E_TMP/7-kirimo-inner.button.png" "$PICS/予定.bmp" null: 2>&1)" = 0
# The background away from the elements, in both.
for xy in "200 170" "120 150" "230 100"; do
    set -- $xy
    e2e_check "background at $1,$2 alike" \
        test "$(e2e_pixel "$E2E_SHOTS/6-replica-schedule.png" $1 $2)" = "$(e2e_pixel "$E2E_SHOTS/7-kirimo-inner.png" $1 $2)"
done
# The month number in the text colour, top left in both.
for f in 6-replica-schedule 7-kirimo-inner; do
    e2e_check "$f: the month number is red" \
        test "$(convert "$E2E_SHOTS/$f.png" -crop 30x40+0+0 +repage -fuzz 15% -fill black +opaque '#ff0000' -format '%[fx:mean>0]' info:)" = 1
done
