# Fresh starts under a window manager with a tray host, as a new user has
# them: the window manager places the window while it takes it into its
# frame. In every start the first drag of the background moves the window by
# exactly the drag, and an open ToDo item dragged onto the done list right
# after is completed. A few more starts drag the ToDo item before the window
# has ever moved, where a stale idea of the window's place loses the drop.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x --openbox --tray
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
STARTS=${FRESH_STARTS:-30}
DROP_FIRST=${FRESH_DROP_FIRST:-8}
# The data folder as installed: nothing but the sounds.
cp -a "$E2E_DATA" "$E2E_TMP/fresh"

read -r bx by < <(e2e_background_spot "$SKIN")
read -r ox oy < <(e2e_skin_pair "$SKIN" 8)
read -r dx dy < <(e2e_skin_pair "$SKIN" 10)
# The first open row, and a spot well inside the done list.
OPEN_X=$((ox + 30)) OPEN_Y=$((oy + 9))
DONE_X=$((dx + 40)) DONE_Y=$((dy + 30))

# fresh_start: a fresh data folder with one open item, Kirimo started on it.
fresh_start()
{
    rm -rf "$E2E_DATA"
    cp -a "$E2E_TMP/fresh" "$E2E_DATA"
    e2e_write_data ToDo.dat "牛乳を買う"
    e2e_kirimo_start --faketime '2001-05-23 11:59:57'
}

# drop_lands: the open item dragged onto the done list is completed (its
# stamped row in ToDo2.dat within a few seconds).
drop_lands()
{
    local i
    e2e_click_button $E2E_WID "$SKIN" 20 6
    e2e_drag $E2E_WID $OPEN_X $OPEN_Y $DONE_X $DONE_Y
    for i in $(seq 1 30); do
        [ -s "$E2E_DATA/ToDo2.dat" ] && break
        sleep 0.1
    done
    iconv -f CP932 -t UTF-8 "$E2E_DATA/ToDo2.dat" 2>/dev/null | grep -q '^05/2[34] [0-9:]* 牛乳を買う'$'\r''$'
}

moved=0 dropped=0
for n in $(seq 1 "$STARTS"); do
    fresh_start
    e2e_geometry $E2E_WID
    x0=$GX y0=$GY
    # A move by a distance a stale origin could not give by chance.
    e2e_drag $E2E_WID "$bx" "$by" $((bx + 37)) $((by + 23))
    e2e_settle 0.2
    e2e_geometry $E2E_WID
    if [ "$((GX - x0)) $((GY - y0))" = "37 23" ]; then
        moved=$((moved + 1))
    else
        echo "  start $n: the window went from $x0,$y0 to $GX,$GY" >&2
    fi
    if drop_lands; then
        dropped=$((dropped + 1))
    else
        echo "  start $n: the ToDo drop was lost" >&2
    fi
    e2e_kirimo_close "$SKIN"
done
e2e_check "the first drag moved the window by the drag in $moved of $STARTS fresh starts" test $moved = "$STARTS"
e2e_check "the ToDo drop after it landed in $dropped of $STARTS fresh starts" test $dropped = "$STARTS"

dropped=0
for n in $(seq 1 "$DROP_FIRST"); do
    fresh_start
    if drop_lands; then
        dropped=$((dropped + 1))
    else
        echo "  start $n: the ToDo drop before any move was lost" >&2
    fi
    e2e_kirimo_close "$SKIN"
done
e2e_check "a ToDo drop before any move landed in $dropped of $DROP_FIRST fresh starts" test $dropped = "$DROP_FIRST"
