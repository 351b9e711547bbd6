#!/usr/bin/env bash
# Start-up of Tailora against the floor of a program that shows text
# (bare_text_window: a frameless window with one line of Japanese in the
# installed Japanese family, named directly), both under one private Xvfb,
# launched alternately: from the fork until the first window is mapped
# (bench/mapwatch, from the X server's MapNotify), and the processor time the
# program had used by then (all its threads), which a busy machine does not
# stretch. The ratios are the medians of the rounds' own ratios. Not a test:
# it fails only when something cannot be measured.
#
# usage: bench/startup_tailora.sh [-b BUILD_DIR] [-n ROUNDS]   (default 16)

set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
build="$src/build"
runs=16
while getopts "b:n:h" o; do
    case $o in
    b) build=$(cd "$OPTARG" && pwd) || exit 2 ;;
    n) runs=$OPTARG ;;
    *) sed -n '2,10p' "$0"; exit 2 ;;
    esac
done

source "$src/tests/e2e/lib.sh"
E2E_QUIET=1
e2e_init "$build/stage" "$src" "$build/screenshots/bench"
floor="$build/bench/bare_text_window"
mapwatch="$build/bench/mapwatch"
for f in "$floor" "$mapwatch" "$build/stage/Tailora"; do
    [ -x "$f" ] || e2e_fail "no $f: build it first"
done
e2e_start_x
e2e_stage
cp "$floor" "$E2E_PROG/"
mkdir -p "$E2E_TMP/cwd"

# start_one PROGRAM: launch, first map; sets T_MS and the pid in E2E_PID.
start_one()
{
    local out
    out=$(cd "$E2E_TMP/cwd" && "$mapwatch" "$1" 2>>"$E2E_TMP/mapwatch.log") ||
        e2e_fail "mapwatch: $(cat "$E2E_TMP/mapwatch.log")"
    E2E_PID=${out%% *}
    T_MS=${out##* }
    C_MS=$(cpu_ms "$E2E_PID")
}

# Processor time of all threads of a process so far, in ms.
cpu_ms()
{
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.1f", s / 1e6 }'
}

# The program is mapwatch's child, not ours: end it and wait until it is gone.
stop_one()
{
    local i
    kill -TERM "$1" 2>/dev/null
    for i in $(seq 1 50); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
}

median()
{
    tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ a[NR] = $1 } END {
        if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

declare -A times=([Tailora]="" [floor]="") cpu=([Tailora]="" [floor]="")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
map_ratios="" cpu_ratios=""
prog_of() { [ "$1" = Tailora ] && echo "$E2E_PROG/Tailora" || echo "$E2E_PROG/bare_text_window"; }

# One unmeasured start of each warms the file cache and fontconfig.
for p in Tailora floor; do
    start_one "$(prog_of $p)"
    sleep 0.5
    stop_one $E2E_PID
done
for i in $(seq 1 "$runs"); do
    for p in Tailora floor; do
        start_one "$(prog_of $p)"
        times[$p]+=" $T_MS"
        cpu[$p]+=" $C_MS"
        sleep 0.5
        [ "$i" = 1 ] && e2e_shot "startup-$p" >/dev/null
        stop_one $E2E_PID
    done
    map_ratios+=" $(ratio "${times[Tailora]##* }" "${times[floor]##* }")"
    cpu_ratios+=" $(ratio "${cpu[Tailora]##* }" "${cpu[floor]##* }")"
    echo "run $i: Tailora ${times[Tailora]##* } ms, floor ${times[floor]##* } ms" >&2
done

tt=$(echo "${times[Tailora]}" | median) tf=$(echo "${times[floor]}" | median)
ratio=$(echo "$map_ratios" | median | awk '{ printf "%.2f", $1 }')
# On a busy machine the median takes in waits for the processor; the fastest
# run of each is the figure least disturbed by them.
fastest() { tr ' ' '\n' | grep -v '^$' | sort -g | head -1; }
mt=$(echo "${times[Tailora]}" | fastest) mf=$(echo "${times[floor]}" | fastest)
echo
echo "Tailora start-up benchmark: $runs rounds, alternating, Xvfb 1280x1024 (ratios: medians of the rounds' own)"
printf '%-28s %10s %10s %8s %10s %5s\n' "" Tailora floor ratio target ""
printf '%-28s %10s %10s %8s %10s %5s\n' "first map, median (ms)" "$tt" "$tf" "$ratio" "<= 1.2x" \
    "$(awk -v r="$ratio" 'BEGIN { print (r <= 1.2 ? "ok" : "OVER") }')"
printf '%-28s %10s %10s %8s\n' "first map, fastest (ms)" "$mt" "$mf" \
    "$(awk -v a="$mt" -v b="$mf" 'BEGIN { printf "%.2f", a / b }')"
ct=$(echo "${cpu[Tailora]}" | median) cf=$(echo "${cpu[floor]}" | median)
printf '%-28s %10s %10s %8s\n' "processor by then, median (ms)" "$ct" "$cf" \
    "$(echo "$cpu_ratios" | median | awk '{ printf "%.2f", $1 }')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "runs (ms):  Tailora${times[Tailora]}"
echo "            floor  ${times[floor]}"
echo "round ratios:${map_ratios}"
