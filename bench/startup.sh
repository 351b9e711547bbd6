#!/usr/bin/env bash
# Whole-process benchmark of Kirimo against the bare baseline program
# (bare_window: one frameless 302 x 202 window), both under one private Xvfb
# with a tray host, launched alternately:
#   start-up  launch until the first window is visible, median of the runs
#   memory    VmRSS once the window is up (median of the runs)
#   idle      CPU time (utime + stime) over a quiet stretch with the window shown
#             (before any sound; bench/soundidle.sh measures it after an alarm)
# Prints a table with the ratios and the targets. Not a test: it never fails
# on a figure, only when something cannot be measured.
#
# usage: bench/startup.sh [-b BUILD_DIR] [-n RUNS] [-i IDLE_SECONDS] [-s SETTLE_SECONDS]
#   BUILD_DIR  holds stage/Kirimo and bench/bare_window (default: build)
#   RUNS       launches of each program (default 7, at least 5 for the figure)
#   IDLE       seconds of the idle measurement (default 60; shorten while developing)

set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
build="$src/build"
runs=7
idle=60
settle=1
while getopts "b:n:i:s:h" o; do
    case $o in
    b) build=$(cd "$OPTARG" && pwd) || exit 2 ;;
    n) runs=$OPTARG ;;
    i) idle=$OPTARG ;;
    s) settle=$OPTARG ;;
    *) sed -n '2,16p' "$0"; exit 2 ;;
    esac
done

source "$src/tests/e2e/lib.sh"
E2E_QUIET=1
e2e_init "$build/stage" "$src" "$build/screenshots/bench"
bare="$build/bench/bare_window"
[ -x "$bare" ] || e2e_fail "no $bare: build the target bare_window first"
[ -x "$build/stage/Kirimo" ] || e2e_fail "no $build/stage/Kirimo: build and stage Kirimo first"

e2e_start_x --tray
e2e_stage
e2e_need_program Kirimo
# The staged settings name the default skin, as on a first start.
if [ -f "$build/stage/データファイル/Yomelo.ini" ]; then
    cp "$build/stage/データファイル/Yomelo.ini" "$E2E_DATA/"
else
    e2e_write_settings ピッ.wav "$(e2e_skins | head -1)"
fi
cp "$bare" "$E2E_PROG/"

CLK_TCK=$(getconf CLK_TCK)
now_ns() { date +%s%N; }

# mapwatch times the start to the first window's MapNotify event itself; the
# polling fallback below is only as fine as one xdotool start (tens of ms).
mapwatch="$build/bench/mapwatch"
watched=()
stop_watched() { [ ${#watched[@]} -gt 0 ] && kill -TERM "${watched[@]}" 2>/dev/null; }
trap 'stop_watched; e2e_cleanup' EXIT

# start_one PROGRAM: launch, wait for the first visible window; sets T_MS.
start_one()
{
    local t0 t1 out
    if [ -x "$mapwatch" ]; then
        mkdir -p "$E2E_TMP/cwd"
        out=$(cd "$E2E_TMP/cwd" && SDL_AUDIODRIVER=dummy "$mapwatch" "$1" 2>>"$E2E_TMP/mapwatch.log") ||
            e2e_fail "mapwatch: $(cat "$E2E_TMP/mapwatch.log")"
        E2E_PID=${out%% *}
        T_MS=${out##* }
        watched+=("$E2E_PID")
        e2e_wait_window $E2E_PID 30
        return
    fi
    t0=$(now_ns)
    e2e_launch "$1"
    e2e_wait_window $E2E_PID 30
    t1=$(now_ns)
    T_MS=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')
}

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# CPU time of a process in clock ticks (utime + stime; fields 14 and 15,
# counted after the command name, which may hold blanks).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# The scheduler's own count in nanoseconds, finer than the ticks, over all
# threads (a sound thread is not the main thread).
cpu_ns() { e2e_cpu_ns "$1"; }

stop_one()
{
    # Ended and reaped before the next start: a second start on the same
    # folder would only raise the first one.
    local i
    if [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ]; then
        e2e_stop_pid "$1"
        return
    fi
    # Started by mapwatch: not our child, so wait for it to be gone.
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
        if (NR == 0) { print "nan"; exit }
        if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

declare -A times rss
times[Kirimo]="" times[bare]="" rss[Kirimo]="" rss[bare]=""
prog_of() { [ "$1" = Kirimo ] && echo "$E2E_PROG/Kirimo" || echo "$E2E_PROG/bare_window"; }

# One unmeasured start of each warms the file cache and fontconfig.
for p in Kirimo bare; do
    start_one "$(prog_of $p)"
    stop_one $E2E_PID
done

for i in $(seq 1 "$runs"); do
    for p in Kirimo bare; do
        start_one "$(prog_of $p)"
        sleep "$settle"
        times[$p]+=" $T_MS"
        rss[$p]+=" $(rss_kib $E2E_PID)"
        [ "$i" = 1 ] && e2e_shot "$p" $E2E_WID >/dev/null
        stop_one $E2E_PID
    done
    echo "run $i: Kirimo ${times[Kirimo]##* } ms, bare ${times[bare]##* } ms" >&2
done

declare -A idle_pct idle_ticks
for p in Kirimo bare; do
    start_one "$(prog_of $p)"
    sleep 2
    pid=$E2E_PID
    t0=$(cpu_ticks $pid) n0=$(cpu_ns $pid) w0=$(now_ns)
    echo "idle: $p for ${idle}s" >&2
    sleep "$idle"
    t1=$(cpu_ticks $pid) n1=$(cpu_ns $pid) w1=$(now_ns)
    idle_ticks[$p]=$((t1 - t0))
    if [ "$n1" != 0 ]; then
        idle_pct[$p]=$(awk -v c=$((n1 - n0)) -v w=$((w1 - w0)) 'BEGIN { printf "%.4f", 100 * c / w }')
    else
        idle_pct[$p]=$(awk -v t=$((t1 - t0)) -v k="$CLK_TCK" -v w=$((w1 - w0)) 'BEGIN { printf "%.4f", 100 * t / k / (w / 1e9) }')
    fi
    stop_one $pid
done

tk=$(echo "${times[Kirimo]}" | median) tb=$(echo "${times[bare]}" | median)
rk=$(echo "${rss[Kirimo]}" | median) rb=$(echo "${rss[bare]}" | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "ok" : "OVER") }'; }

echo
echo "Kirimo start-up benchmark: $runs runs each, alternating, Xvfb 1280x1024 + trayer, idle ${idle}s"
printf '%-24s %12s %12s %8s %12s %5s\n' "" Kirimo bare ratio target ""
printf '%-24s %12s %12s %8s %12s %5s\n' "start-up, median (ms)" "$tk" "$tb" "$(ratio "$tk" "$tb")" "<= 1.5x" \
    "$(verdict "$(ratio "$tk" "$tb")" 1.5)"
printf '%-24s %12s %12s %8s %12s %5s\n' "memory VmRSS (MiB)" \
    "$(awk -v k="$rk" 'BEGIN { printf "%.1f", k / 1024 }')" "$(awk -v k="$rb" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "$(ratio "$rk" "$rb")" "<= 1.5x" "$(verdict "$(ratio "$rk" "$rb")" 1.5)"
printf '%-24s %12s %12s %8s %12s %5s\n' "idle CPU (% of a core)" "${idle_pct[Kirimo]}" "${idle_pct[bare]}" "-" "<= 0.1 %" \
    "$(verdict "${idle_pct[Kirimo]}" 0.1)"
printf '%-24s %12s %12s\n' "idle CPU (clock ticks)" "${idle_ticks[Kirimo]}" "${idle_ticks[bare]}"
echo
echo "start-up runs (ms):  Kirimo${times[Kirimo]}"
echo "                     bare  ${times[bare]}"
echo "VmRSS runs (KiB):    Kirimo${rss[Kirimo]}"
echo "                     bare  ${rss[bare]}"
