# SIGKILL at random moments while Tailora saves: a digit typed into a layout
# field (set.ini rewritten) and a new skin's ＯＫ (a package made). After each
# kill set.ini holds its old or its new content, whole; nothing but a save's
# own temporary file is left in the package, and opening the skin again
# removes it; a new skin is either all there or not there at all.
# E2E_ROUNDS rounds (scripts/crash-test.sh runs more; E2E_KINDS picks them).
source "$(dirname "$0")/tailora_lib.sh"
tl_init "$@"
e2e_stage
ROUNDS=${E2E_ROUNDS:-10}
tl_skin Night
OLD="$E2E_TMP/old.ini" NEW="$E2E_TMP/new.ini"
cp "$INI" "$OLD"
# The ToDo page's 内容 tab: its second field is slot 18, line 20.
sed "20s/.*/ 7 \r/" "$OLD" >"$NEW"
cmp -s "$OLD" "$NEW" && e2e_fail "the typed digit would change nothing"
NEWSKIN=killed-skin
PKG="$E2E_PROG/skin/$NEWSKIN"
PICS="$E2E_TMP/pictures"
mkdir -p "$PICS"
convert -size 240x180 xc:'#3050a0' "BMP3:$PICS/背景.bmp"
SAVE_TEMP='^\..+\.kirimo-save-[0-9]+-[A-Za-z0-9]{6}$'
# A new skin is built in a hidden folder of the killed process's own; the
# next start of either program removes it.
build_of() { echo "^\\.kirimo-build-$1-[A-Za-z0-9]{6}\$"; }
ls -A "$E2E_PROG/skin" >"$E2E_TMP/skins"
ls -A "$E2E_PROG/skin/$SKIN" >"$E2E_TMP/package"

# kill_soon MAX_US: SIGKILL to Tailora within MAX_US microseconds; sets KILLER.
kill_soon()
{
    delay=$(((RANDOM * 32768 + RANDOM) % $1))
    (sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"; kill -KILL $TAILORA 2>/dev/null) &
    KILLER=$!
}

declare -A seen
leftover_rounds=0 left_before="" build_rounds=0 build_before=""
KINDS=(${E2E_KINDS:-typing newskin})
for round in $(seq 1 "$ROUNDS"); do
    kind=${KINDS[$(((round - 1) % ${#KINDS[@]}))]}
    cp "$OLD" "$INI"
    rm -rf "$PKG"
    E2E_QUIET=1 tl_start
    TAILORA=$E2E_PID MAIN=$E2E_WID
    for f in $build_before; do
        e2e_check "starting Tailora after round $((round - 1)) removed $f" test ! -e "$E2E_PROG/skin/$f"
    done
    build_before=""
    case $kind in
    typing)
        E2E_QUIET=1 tl_open_skin $SKIN
        for f in $left_before; do
            e2e_check "opening $SKIN after round $((round - 1)) removed $f" test ! -e "$E2E_PROG/skin/$SKIN/$f"
        done
        left_before=""
        tl_page 2
        tl_tab 2
        read -r x y < <(tl_field_at 72)
        e2e_click $MAIN "$x" "$y"
        e2e_key $MAIN ctrl+a
        kill_soon ${E2E_MAX_DELAY_US:-20000}
        xdotool type --delay 0 7
        ;;
    newskin)
        e2e_click $MAIN 35 10
        E2E_QUIET=1 e2e_wait_named $TAILORA 新規スキン
        NEWDLG=$E2E_W
        e2e_click $NEWDLG 150 22
        E2E_TYPE_DELAY=30 e2e_type $NEWDLG "$NEWSKIN"
        E2E_QUIET=1 choose_file 230 52 "$PICS/背景.bmp" $NEWDLG
        kill_soon ${E2E_MAX_SKIN_DELAY_US:-300000}
        xdotool mousemove --window $NEWDLG 114 88 click 1
        ;;
    esac
    wait $KILLER
    wait $TAILORA 2>/dev/null
    if cmp -s "$INI" "$OLD"; then
        seen[$kind.set.ini.old]=$((${seen[$kind.set.ini.old]:-0} + 1))
    elif cmp -s "$INI" "$NEW"; then
        seen[$kind.set.ini.new]=$((${seen[$kind.set.ini.new]:-0} + 1))
    else
        e2e_check "round $round ($kind, killed ${delay} µs after the key): set.ini is its old or its new content" false
        cp "$INI" "$E2E_TMP/damaged.$round.ini"
    fi
    if [ $kind = typing ]; then
        left=$(ls -A "$E2E_PROG/skin/$SKIN" | grep -vxFf "$E2E_TMP/package" || true)
        other=$(grep -vE "$SAVE_TEMP" <<<"$left" | grep . || true)
        e2e_check "round $round: nothing but a save's temporary file left in the package${other:+: $other}" test -z "$other"
        if grep -qE "$SAVE_TEMP" <<<"$left"; then
            leftover_rounds=$((leftover_rounds + 1))
            left_before=$(grep -E "$SAVE_TEMP" <<<"$left")
        fi
    fi
    if [ $kind = newskin ]; then
        if [ ! -e "$PKG" ]; then
            seen[newskin.none]=$((${seen[newskin.none]:-0} + 1))
        elif [ "$(wc -l <"$PKG/set.ini" 2>/dev/null)" = 76 ] && cmp -s "$PKG/背景.bmp" "$PICS/背景.bmp" \
            && [ -z "$(ls -A "$PKG" | grep -vxF -e set.ini -e 背景.bmp | grep -vE "$SAVE_TEMP")" ]; then
            # A later save of set.ini cut short leaves its temporary file,
            # which goes when the skin is opened.
            if ls -A "$PKG" | grep -qE "$SAVE_TEMP"; then
                seen[newskin.whole.with-temporary]=$((${seen[newskin.whole.with-temporary]:-0} + 1))
            else
                seen[newskin.whole]=$((${seen[newskin.whole]:-0} + 1))
            fi
        else
            seen[newskin.half]=$((${seen[newskin.half]:-0} + 1))
            e2e_check "round $round (killed ${delay} µs after ＯＫ): the new skin is whole or absent ($(ls -A "$PKG" | tr '\n' ' '))" false
        fi
        left=$(ls -A "$E2E_PROG/skin" | grep -vxFf "$E2E_TMP/skins" | grep -vxF "$NEWSKIN" || true)
        build=$(grep -E "$(build_of $TAILORA)" <<<"$left" || true)
        stray=$(grep -vE "$(build_of $TAILORA)" <<<"$left" | grep . || true)
        e2e_check "round $round: nothing but the killed build's own folder left in the skin folder${stray:+: $stray}" test -z "$stray"
        if [ -n "$build" ]; then
            build_rounds=$((build_rounds + 1))
            build_before=$build
        fi
    fi
done
if [ -n "$left_before$build_before" ]; then
    round=$((ROUNDS + 1))
    E2E_QUIET=1 tl_start
    for f in $build_before; do
        e2e_check "starting Tailora after the last round removed $f" test ! -e "$E2E_PROG/skin/$f"
    done
    E2E_QUIET=1 tl_open_skin $SKIN
    for f in $left_before; do
        e2e_check "opening $SKIN after the last round removed $f" test ! -e "$E2E_PROG/skin/$SKIN/$f"
    done
    kill -KILL $E2E_PID
    wait $E2E_PID 2>/dev/null
fi
for k in "${!seen[@]}"; do echo "$k ${seen[$k]}"; done | sort | while read -r k n; do e2e_log "$k: $n"; done
e2e_log "rounds: $ROUNDS; a typing round's kill left a save's temporary file in $leftover_rounds, each removed when the skin was opened again"
e2e_log "a new-skin round's kill left its build folder in $build_rounds, each removed at the next start"
