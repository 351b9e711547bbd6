# SIGKILL at random moments around the saves of every data file: after each
# kill every file holds either its old or its new content, whole; nothing but
# a save's own temporary file (.NAME.kirimo-save-PID-XXXXXX) is left beside
# it, and the next start removes that. E2E_ROUNDS rounds (scripts/crash-test.sh
# runs more; E2E_KINDS picks the saves); the files are large, so that a save
# takes long enough to be hit.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x
e2e_stage Standard
e2e_need_program Kirimo
SKIN=Standard
ROUNDS=${E2E_ROUNDS:-30}
TODAY='2001-05-23 12:00:00'

OLD="$E2E_TMP/old" NEW="$E2E_TMP/new"
mkdir -p "$OLD" "$NEW"
MONTH=2001年5月.dat MEMO=2001年5月23日.dat
FILES=("$MONTH" "$MEMO" ToDo.dat ToDo2.dat Ala.dat Yomelo.ini)

# lines PREFIX COUNT: numbered lines in code page 932 with CR LF.
lines() { seq 1 "$2" | awk -v p="$1" '{ printf "%s%s\r\n", p, $0 }' | iconv -f UTF-8 -t CP932; }

# The old files, and the new content each save gives.
{
    e2e_cp932 $(seq -f '%g日' 1 31)
    lines '月の後ろの行 ' 30000
} >"$OLD/$MONTH"
{
    e2e_cp932 $(seq -f '%g日' 1 22) '23日 ' $(seq -f '%g日' 24 31)
    lines '月の後ろの行 ' 30000
} >"$NEW/$MONTH"
# A memo whose lines end in lone LFs: its save writes CR LF.
{ seq 1 10000 | sed 's/^/メモの行 /' | iconv -f UTF-8 -t CP932 | tr -d '\r'; } >"$OLD/$MEMO"
printf '\r\n' >>"$OLD/$MEMO"
sed 's/$/\r/' "$OLD/$MEMO" | sed 's/\r\r$/\r/' >"$NEW/$MEMO"
lines 'やること ' 20000 >"$OLD/ToDo.dat"
tail -n +2 "$OLD/ToDo.dat" >"$NEW/ToDo.dat"
lines '05/03 09:05 済んだこと ' 20000 >"$OLD/ToDo2.dat"
tail -n +2 "$OLD/ToDo2.dat" >"$NEW/ToDo2.dat"
lines '毎日　 7:30　起きる ' 10000 >"$OLD/Ala.dat"
tail -n +2 "$OLD/Ala.dat" >"$NEW/Ala.dat"
e2e_cp932 ピッ.wav "$SKIN\\" 0 0 0 >"$OLD/Yomelo.ini"
e2e_cp932 ピッ.wav "$SKIN\\" 1 0 0 >"$NEW/Yomelo.ini"
cmp -s "$OLD/$MEMO" "$NEW/$MEMO" && e2e_fail "the memo's save would change nothing"
printf '%s\n' "${FILES[@]}" >"$E2E_TMP/names"
for f in "${FILES[@]}"; do [ -s "$OLD/$f" ] && ! cmp -s "$OLD/$f" "$NEW/$f" || e2e_fail "fixture $f"; done

# Places in the window (skin pairs): the lists' first rows, the check box.
row1() { read -r x y < <(e2e_skin_pair $SKIN "$1"); echo "$((x + 30)) $((y + 9))"; }
read -r OPEN_X OPEN_Y < <(row1 8)
read -r DONE_X DONE_Y < <(row1 10)
read -r ALA_X ALA_Y < <(row1 12)
read -r SET_X SET_Y < <(e2e_skin_pair $SKIN 14)

# tap X Y [BUTTON]: a click in the window; the events queue up in order, so
# no pause is needed after it.
tap() { xdotool mousemove --window $E2E_WID "$1" "$2" click "${3:-1}"; }
declare -A CENTRE
for b in "20 6" "22 8" "24 10"; do CENTRE[$b]=$(e2e_button_centre $SKIN $b); done
button() { tap ${CENTRE[$1 $2]}; }

# menu X Y KEYS...: right click at X,Y, then the keys in the pop-up menu; the
# last key is left to the caller (it starts the save).
menu()
{
    local before
    before=$(e2e_windows $E2E_PID | sort)
    tap "$1" "$2" 3
    e2e_wait_for "the pop-up menu" '[ "$(e2e_windows $E2E_PID | sort)" != "$before" ]' 5
    shift 2
    [ $# -gt 0 ] && xdotool key --delay 40 "$@"
}

# The action that saves, as the user does it, up to its last step.
prepare()
{
    case $1 in
    month-memo) ;;
    todo-open) button 20 6; tap $OPEN_X $OPEN_Y; menu $OPEN_X $OPEN_Y Up ;;
    todo-done) button 20 6; tap $DONE_X $DONE_Y; menu $DONE_X $DONE_Y Down ;;
    alarms) button 22 8; tap $ALA_X $ALA_Y; menu $ALA_X $ALA_Y Up ;;
    settings) button 24 10; sleep 0.1 ;;
    esac
}
# Its last step: the save starts now.
trigger()
{
    case $1 in
    month-memo) kill -TERM $E2E_PID ;; # the shut-down saves
    settings) tap $((SET_X + 6)) $((SET_Y + 82)) ;;
    *) xdotool key Return ;;
    esac
}

SAVE_TEMP='^\..+\.kirimo-save-[0-9]+-[A-Za-z0-9]{6}$'
declare -A seen
leftover_rounds=0 leftover_files=0 left_before=""
# gone_at_start: the temporary files the last kill left are gone once
# Kirimo's window is up.
gone_at_start()
{
    local f
    for f in $left_before; do
        e2e_check "the start after round $((round - 1)) removed $f" test ! -e "$E2E_DATA/$f"
    done
    left_before=""
}
KINDS=(${E2E_KINDS:-month-memo todo-open todo-done alarms settings})
for round in $(seq 1 "$ROUNDS"); do
    kind=${KINDS[$(((round - 1) % ${#KINDS[@]}))]}
    for f in "${FILES[@]}"; do cp "$OLD/$f" "$E2E_DATA/$f"; done
    E2E_QUIET=1 e2e_launch --faketime "$TODAY" "$E2E_PROG/Kirimo"
    E2E_QUIET=1 e2e_wait_window $E2E_PID
    gone_at_start
    e2e_settle 0.1
    e2e_main_window $E2E_PID
    prepare $kind
    # Before, during or after the save, which takes a few milliseconds: the
    # kill's clock starts before the last step is sent.
    delay=$(((RANDOM * 32768 + RANDOM) % ${E2E_MAX_DELAY_US:-25000}))
    (sleep "$(printf '0.%06d' $delay)"; kill -KILL $E2E_PID 2>/dev/null) &
    killer=$!
    trigger $kind
    wait $killer
    wait $E2E_PID 2>/dev/null
    for f in "${FILES[@]}"; do
        if cmp -s "$E2E_DATA/$f" "$OLD/$f"; then
            seen[$kind.$f.old]=$((${seen[$kind.$f.old]:-0} + 1))
        elif cmp -s "$E2E_DATA/$f" "$NEW/$f"; then
            seen[$kind.$f.new]=$((${seen[$kind.$f.new]:-0} + 1))
        else
            e2e_check "round $round ($kind, killed ${delay} µs after its last step): $f is its old or its new content" false
            cp "$E2E_DATA/$f" "$E2E_TMP/damaged.$round.$f" 2>/dev/null
        fi
    done
    left=$(cd "$E2E_DATA" && ls -A | grep -vxFf "$E2E_TMP/names" | grep -v '\.wav$\|\.mid$' | grep -vxF .kirimo.lock || true)
    own=$(grep -E "$SAVE_TEMP" <<<"$left" || true)
    other=$(grep -vE "$SAVE_TEMP" <<<"$left" | grep . || true)
    e2e_check "round $round ($kind): nothing but a save's temporary file left beside the data files${other:+: $other}" test -z "$other"
    if [ -n "$own" ]; then
        leftover_rounds=$((leftover_rounds + 1))
        leftover_files=$((leftover_files + $(wc -l <<<"$own")))
        left_before=$own
    fi
done
if [ -n "$left_before" ]; then
    round=$((ROUNDS + 1))
    E2E_QUIET=1 e2e_launch --faketime "$TODAY" "$E2E_PROG/Kirimo"
    E2E_QUIET=1 e2e_wait_window $E2E_PID
    gone_at_start
    kill -KILL $E2E_PID
    wait $E2E_PID 2>/dev/null
fi
e2e_log "rounds: $ROUNDS; a save's temporary file left by the kill in $leftover_rounds ($leftover_files files), each removed at the next start"
for k in "${!seen[@]}"; do echo "$k ${seen[$k]}"; done | sort | while read -r k n; do e2e_log "$k: $n"; done
