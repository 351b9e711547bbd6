#!/usr/bin/env bash
# Instructions (callgrind's Ir) each program has run by the time its first
# window is mapped, against the text floor (bare_text_window) in the same run:
# the start-up cost that a busy machine does not blur. Each program runs under
# valgrind in one private Xvfb with a tray host; at its first MapNotify
# (bench/mapwatch) the counts are dumped (callgrind_control -d) and the
# program is ended. Not a test: it fails only when something cannot be
# measured. Keep the dumps with -k DIR to look into them (callgrind_annotate).
#
# usage: bench/firstshow_callgrind.sh [-b BUILD_DIR] [-k DIR] [PROGRAM...]
#   PROGRAM  Kirimo, Tailora or text (default: all three)

set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
build="$src/build"
keep=""
while getopts "b:k:h" o; do
    case $o in
    b) build=$(cd "$OPTARG" && pwd) || exit 2 ;;
    k) keep=$OPTARG ;;
    *) sed -n '2,12p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(text Kirimo Tailora)

source "$src/tests/e2e/lib.sh"
E2E_QUIET=1
e2e_init "$build/stage" "$src" "$build/screenshots/bench"
e2e_require_tools valgrind callgrind_control
mapwatch="$build/bench/mapwatch"
for f in "$mapwatch" "$build/bench/bare_text_window" "$build/stage/Kirimo" "$build/stage/Tailora"; do
    [ -x "$f" ] || e2e_fail "no $f: build it first"
done
e2e_start_x --tray
e2e_stage
if [ -f "$build/stage/データファイル/Yomelo.ini" ]; then
    cp "$build/stage/データファイル/Yomelo.ini" "$E2E_DATA/"
else
    e2e_write_settings ピッ.wav "$(e2e_skins | head -1)"
fi
cp "$build/bench/bare_text_window" "$E2E_PROG/"
mkdir -p "$E2E_TMP/cwd" "$E2E_TMP/cg"

# measure NAME: prints the instructions to the first map.
measure()
{
    local exe out pid i dump
    case $1 in
    text) exe="$E2E_PROG/bare_text_window" ;;
    *) exe="$E2E_PROG/$1" ;;
    esac
    out=$(cd "$E2E_TMP/cwd" && SDL_AUDIODRIVER=dummy "$mapwatch" -t 300 valgrind --tool=callgrind \
        --callgrind-out-file="$E2E_TMP/cg/$1.out" "$exe" 2>>"$E2E_TMP/mapwatch.log") ||
        e2e_fail "mapwatch: $(tail -5 "$E2E_TMP/mapwatch.log")"
    pid=${out%% *}
    callgrind_control -d "$pid" >/dev/null 2>&1 || e2e_fail "callgrind_control -d $pid"
    dump=""
    for i in $(seq 1 300); do
        dump=$(ls "$E2E_TMP/cg/$1.out".* 2>/dev/null | head -1)
        [ -n "$dump" ] && grep -q '^totals:' "$dump" && break
        sleep 0.1
    done
    kill -TERM "$pid" 2>/dev/null
    for i in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    [ -n "$dump" ] || e2e_fail "no dump of $1"
    [ -z "$keep" ] || { mkdir -p "$keep" && cp "$dump" "$keep/$1.callgrind"; }
    awk '/^totals:/ { print $2; exit }' "$dump"
}

declare -A ir
for p in "${programs[@]}"; do
    ir[$p]=$(measure "$p")
    echo "$p: ${ir[$p]} instructions to the first map" >&2
done
echo
printf '%-10s %14s %8s\n' "" "Ir (M)" "/text"
for p in "${programs[@]}"; do
    printf '%-10s %14s %8s\n' "$p" "$(awk -v a="${ir[$p]}" 'BEGIN { printf "%.1f", a / 1e6 }')" \
        "$(awk -v a="${ir[$p]}" -v b="${ir[text]:-0}" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')"
done
