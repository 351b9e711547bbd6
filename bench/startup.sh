#!/usr/bin/env bash
# Whole-process benchmark of Kirimo against two floors, all under one private
# Xvfb with a tray host, launched in turn within every round:
#   bare   bare_window: one frameless 302 x 202 window
#   text   bare_text_window: the same window with one line of Japanese in
#          the installed Japanese family, named directly (fontconfig's start
#          and a font file, which every program that shows text pays and the
#          bare window never does)
# and measures
#   start-up  launch until the first window is mapped (bench/mapwatch, from
#             the fork to the X server's MapNotify); the ratio to a floor is
#             the median of the rounds' own ratios, so that a slow stretch
#             of the machine weighs on both programs of its round alike
#   processor what all threads had used by the map, median of the runs
#   memory    VmRSS once the window is up (median of the runs)
#   idle      CPU time of the whole process (all threads) over a quiet
#             stretch with the window shown (before any sound;
#             bench/soundidle.sh measures it after an alarm)
# Prints a table with the ratios and the targets. Not a test: it never fails
# on a figure, only when something cannot be measured.
#
# With -y YEARS, Kirimo also starts in a second program folder whose data
# folder holds YEARS years of daily entries and memos (12 month files and
# about 365 memo files a year, up to this month), against the first one
# holding this month's; start-up and idle of both are reported, with the
# ratio of the rounds (the data folder's watch included).
#
# With -c OTHER, the Kirimo program OTHER (another build of it, say the one
# before a change) starts too in every round, in a program folder of its own
# like the first one; its start-up against the text floor is reported beside
# Kirimo's, each the median of the rounds' own ratios.
#
# usage: bench/startup.sh [-b BUILD_DIR] [-n RUNS] [-i IDLE_SECONDS] [-s SETTLE_SECONDS] [-y YEARS] [-c OTHER]
#   BUILD_DIR  holds stage/Kirimo, bench/bare_window and bench/bare_text_window
#              (default: build)
#   RUNS       rounds, one launch of each program in each (default 16)
#   IDLE       seconds of the idle measurement (default 60; shorten while developing)
#   SETTLE     seconds between a window's map and the memory reading (default 1)

set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
build="$src/build"
runs=16
idle=60
settle=1
years=0
other=""
while getopts "b:n:i:s:y:c:h" o; do
    case $o in
    b) build=$(cd "$OPTARG" && pwd) || exit 2 ;;
    n) runs=$OPTARG ;;
    i) idle=$OPTARG ;;
    s) settle=$OPTARG ;;
    y) years=$OPTARG ;;
    c) other=$(realpath "$OPTARG") || exit 2 ;;
    *) sed -n '2,38p' "$0"; exit 2 ;;
    esac
done

source "$src/tests/e2e/lib.sh"
E2E_QUIET=1
e2e_init "$build/stage" "$src" "$build/screenshots/bench"
bare="$build/bench/bare_window"
text="$build/bench/bare_text_window"
[ -x "$bare" ] || e2e_fail "no $bare: build the target bare_window first"
[ -x "$text" ] || e2e_fail "no $text: build the target bare_text_window first"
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
cp "$bare" "$text" "$E2E_PROG/"

# fill_years FOLDER YEARS: month files and memos of YEARS years up to this
# month (YEARS 0: this month alone).
fill_years()
{
    python3 - "$1" "$2" <<'PY'
import datetime, os, sys
folder, years = sys.argv[1], int(sys.argv[2])
today = datetime.date.today()
months = max(1, 12 * years)
y, m = today.year, today.month
for _ in range(months):
    days = {2: 29, 4: 30, 6: 30, 9: 30, 11: 30}.get(m, 31)
    rows = [f"{d}日 予定 {y}/{m}/{d} 会議と買い物" for d in range(1, days + 1)]
    open(os.path.join(folder, f"{y}年{m}月.dat"), "wb").write(("\r\n".join(rows) + "\r\n").encode("cp932"))
    for d in range(1, days + 1):
        try:
            datetime.date(y, m, d)
        except ValueError:
            continue
        memo = f"{y}年{m}月{d}日のメモ\r\n持ち物: 資料、筆記具\r\n"
        open(os.path.join(folder, f"{y}年{m}月{d}日.dat"), "wb").write(memo.encode("cp932"))
    y, m = (y, m - 1) if m > 1 else (y - 1, 12)
PY
}
programs=(Kirimo bare text)
if [ "$years" -gt 0 ]; then
    years_prog="$E2E_TMP/years/きりも"
    mkdir -p "$years_prog"
    cp -a "$E2E_PROG/." "$years_prog/"
    fill_years "$E2E_DATA" 0
    fill_years "$years_prog/データファイル" "$years"
    programs+=(years)
fi
if [ -n "$other" ]; then
    [ -x "$other" ] || e2e_fail "no $other"
    other_prog="$E2E_TMP/other/きりも"
    mkdir -p "$other_prog"
    cp -a "$E2E_PROG/." "$other_prog/"
    cp "$other" "$other_prog/Kirimo"
    programs+=(other)
fi

# A font cache of the run's own: programs under a fake clock elsewhere on the
# machine can leave the shared caches stale, and the next start then spends
# hundreds of milliseconds scanning fonts. fc-cache (or else the first start
# that needs it) fills this one, which only this run writes.
mkdir -p "$E2E_TMP/fontcache"
cat >"$E2E_TMP/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$E2E_TMP/fontcache</cachedir>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
</fontconfig>
EOF
export FONTCONFIG_FILE="$E2E_TMP/fonts.conf"
command -v fc-cache >/dev/null && fc-cache -f >/dev/null 2>&1

CLK_TCK=$(getconf CLK_TCK)
now_ns() { date +%s%N; }

# The start time of a process (field 22 of its stat, counted after the
# command name, which may hold blanks): with the id it names one process, so
# that a later kill cannot hit another that was given the same id.
start_time() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $20 }'; }
same_process() { [ -n "$2" ] && [ "$(start_time "$1")" = "$2" ]; }

# mapwatch times the start to the first window's MapNotify event itself; the
# polling fallback below is only as fine as one xdotool start (tens of ms).
# The programs it starts are not our children: they are listed here as
# "pid:start time" until they are stopped, and the exit trap ends those left.
mapwatch="$build/bench/mapwatch"
declare -A watched=()
stop_watched()
{
    local rc=$? p
    for p in "${!watched[@]}"; do
        same_process "$p" "${watched[$p]}" && kill -TERM "$p" 2>/dev/null
    done
    return $rc
}
trap 'stop_watched; e2e_cleanup' EXIT

# start_one PROGRAM [ARGS...]: launch, wait for the first visible window;
# sets T_MS, E2E_PID and E2E_WID.
start_one()
{
    local t0 t1 out
    if [ -x "$mapwatch" ]; then
        mkdir -p "$E2E_TMP/cwd"
        out=$(cd "$E2E_TMP/cwd" && SDL_AUDIODRIVER=dummy "$mapwatch" -t 30 "$@" 2>>"$E2E_TMP/mapwatch.log") ||
            e2e_fail "mapwatch: $(cat "$E2E_TMP/mapwatch.log")"
        E2E_PID=${out%% *}
        T_MS=${out##* }
        C_MS=$(cpu_ms "$E2E_PID")
        watched[$E2E_PID]=$(start_time "$E2E_PID")
        e2e_wait_window $E2E_PID 30
        return
    fi
    t0=$(now_ns)
    e2e_launch "$@"
    e2e_wait_window $E2E_PID 30
    C_MS=$(cpu_ms "$E2E_PID")
    t1=$(now_ns)
    T_MS=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')
}

stop_one()
{
    # Ended and reaped before the next start: a second start on the same
    # folder would only raise the first one.
    local pid=$1 st i
    if [ "$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$$" ]; then
        e2e_stop_pid "$pid"
        return
    fi
    # Started by mapwatch: not our child, so wait for it to be gone.
    st=${watched[$pid]:-}
    unset "watched[$pid]"
    same_process "$pid" "$st" || return 0
    kill -TERM "$pid" 2>/dev/null
    for i in $(seq 1 50); do
        same_process "$pid" "$st" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    return 0
}

# Processor time of all threads of a process so far, in ms.
cpu_ms()
{
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.1f", s / 1e6 }'
}

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# CPU time of the whole process in clock ticks (utime + stime, fields 14
# and 15), threads that have ended included.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# The scheduler's finer count in nanoseconds, one "tid ns" line per thread:
# /proc/PID/schedstat alone is the main thread's.
thread_ns()
{
    local f t
    for f in /proc/"$1"/task/*/schedstat; do
        t=${f%/schedstat}
        awk -v t="${t##*/}" '{ print t, $1 }' "$f" 2>/dev/null
    done
}
# thread_ns_spent BEFORE AFTER: nanoseconds all threads ran in between, or
# nothing when a thread of BEFORE has ended (its last stretch is lost to the
# per-thread count; the whole-process ticks then stand).
thread_ns_spent()
{
    awk 'NR == FNR { a[$1] = $2; next } { s += $2 - ($1 in a ? a[$1] : 0); seen[$1] = 1 }
         END { for (t in a) if (!(t in seen)) exit; print s }' <(echo "$1") <(echo "$2")
}

median()
{
    tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ a[NR] = $1 } END {
        if (NR == 0) { print "nan"; exit }
        if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "-" }'; }
r2() { awk -v r="$1" 'BEGIN { if (r == "nan" || r == "-") print r; else printf "%.2f", r }'; }

declare -A times rss cpu
for p in "${programs[@]}"; do times[$p]="" rss[$p]="" cpu[$p]=""; done
# The rounds' own ratios of Kirimo to each floor (start-up and processor).
declare -A rounds=([bare]="" [text]="" [cpu_bare]="" [cpu_text]="" [years]="" [other]="" [cpu_other]="")
# start_prog NAME: start_one with the program and arguments of NAME.
start_prog()
{
    case $1 in
    Kirimo) start_one "$E2E_PROG/Kirimo" ;;
    bare) start_one "$E2E_PROG/bare_window" ;;
    text) start_one "$E2E_PROG/bare_text_window" ;;
    years) start_one "$years_prog/Kirimo" ;;
    other) start_one "$other_prog/Kirimo" ;;
    esac
}

# One unmeasured start of each warms the file cache and fontconfig.
for p in "${programs[@]}"; do
    start_prog $p
    stop_one $E2E_PID
done

# Each round starts the programs in another order, so that none is always
# the one after Kirimo (whose end may still be settling). Turning alone
# would keep each program's predecessor, so that with -c one of the two
# Kirimos would always follow the other one and the second always a floor:
# every other turn runs backwards.
n_programs=${#programs[@]}
for i in $(seq 1 "$runs"); do
    order=("${programs[@]:$((i % n_programs))}" "${programs[@]:0:$((i % n_programs))}")
    if [ $(((i - 1) / n_programs % 2)) = 1 ]; then
        for ((lo = 0, hi = n_programs - 1; lo < hi; lo++, hi--)); do
            swap=${order[lo]} order[lo]=${order[hi]} order[hi]=$swap
        done
    fi
    for p in "${order[@]}"; do
        start_prog $p
        sleep "$settle"
        times[$p]+=" $T_MS"
        cpu[$p]+=" $C_MS"
        rss[$p]+=" $(rss_kib $E2E_PID)"
        [ "$i" = 1 ] && e2e_shot "$p" $E2E_WID >/dev/null
        stop_one $E2E_PID
    done
    k=${times[Kirimo]##* }
    rounds[bare]+=" $(ratio "$k" "${times[bare]##* }")"
    rounds[text]+=" $(ratio "$k" "${times[text]##* }")"
    rounds[cpu_bare]+=" $(ratio "${cpu[Kirimo]##* }" "${cpu[bare]##* }")"
    rounds[cpu_text]+=" $(ratio "${cpu[Kirimo]##* }" "${cpu[text]##* }")"
    [ "$years" -gt 0 ] && rounds[years]+=" $(ratio "${times[years]##* }" "$k")"
    if [ -n "$other" ]; then
        rounds[other]+=" $(ratio "${times[other]##* }" "${times[text]##* }")"
        rounds[cpu_other]+=" $(ratio "${cpu[other]##* }" "${cpu[text]##* }")"
    fi
    echo "run $i: Kirimo $k ms, bare ${times[bare]##* } ms, text ${times[text]##* } ms" >&2
done

declare -A idle_pct idle_ticks idle_how
for p in "${programs[@]}"; do
    start_prog $p
    sleep 3
    pid=$E2E_PID
    t0=$(cpu_ticks $pid) n0=$(thread_ns $pid) w0=$(now_ns)
    echo "idle: $p for ${idle}s" >&2
    sleep "$idle"
    t1=$(cpu_ticks $pid) n1=$(thread_ns $pid) w1=$(now_ns)
    idle_ticks[$p]=$((t1 - t0))
    spent=$(thread_ns_spent "$n0" "$n1")
    if [ -n "$spent" ]; then
        idle_how[$p]="all threads, ns"
        idle_pct[$p]=$(awk -v c="$spent" -v w=$((w1 - w0)) 'BEGIN { printf "%.4f", 100 * c / w }')
    else
        idle_how[$p]="process ticks"
        idle_pct[$p]=$(awk -v t=$((t1 - t0)) -v k="$CLK_TCK" -v w=$((w1 - w0)) 'BEGIN { printf "%.4f", 100 * t / k / (w / 1e9) }')
    fi
    stop_one $pid
done

declare -A tmed rmed cmed
for p in "${programs[@]}"; do
    tmed[$p]=$(echo "${times[$p]}" | median)
    rmed[$p]=$(echo "${rss[$p]}" | median)
    cmed[$p]=$(echo "${cpu[$p]}" | median)
done
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "ok" : "OVER") }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
row() { printf '%-24s %9s %9s %9s %9s %9s %10s %5s\n' "$@"; }

echo
echo "Kirimo start-up benchmark: $runs rounds, in turn, Xvfb 1280x1024 + trayer, idle ${idle}s"
echo "(K/bare and K/text of start-up and processor: medians of the rounds' own ratios)"
row "" Kirimo bare text "K/bare" "K/text" target ""
tr=$(r2 "$(echo "${rounds[text]}" | median)")
row "start-up, median (ms)" "${tmed[Kirimo]}" "${tmed[bare]}" "${tmed[text]}" \
    "$(r2 "$(echo "${rounds[bare]}" | median)")" "$tr" "K/text<=1.15" "$(verdict "$tr" 1.15)"
row "processor by map (ms)" "${cmed[Kirimo]}" "${cmed[bare]}" "${cmed[text]}" \
    "$(r2 "$(echo "${rounds[cpu_bare]}" | median)")" "$(r2 "$(echo "${rounds[cpu_text]}" | median)")"
mr=$(r2 "$(ratio "${rmed[Kirimo]}" "${rmed[bare]}")")
row "memory VmRSS (MiB)" "$(mib "${rmed[Kirimo]}")" "$(mib "${rmed[bare]}")" "$(mib "${rmed[text]}")" \
    "$mr" "$(r2 "$(ratio "${rmed[Kirimo]}" "${rmed[text]}")")" "K/bare<=1.5" "$(verdict "$mr" 1.5)"
row "idle CPU (% of a core)" "${idle_pct[Kirimo]}" "${idle_pct[bare]}" "${idle_pct[text]}" - - "<=0.1%" \
    "$(verdict "${idle_pct[Kirimo]}" 0.1)"
row "idle CPU (clock ticks)" "${idle_ticks[Kirimo]}" "${idle_ticks[bare]}" "${idle_ticks[text]}"
echo "idle measured from: Kirimo ${idle_how[Kirimo]}, bare ${idle_how[bare]}, text ${idle_how[text]}"
if [ "$years" -gt 0 ]; then
    yr=$(r2 "$(echo "${rounds[years]}" | median)")
    echo
    echo "$years years of files ($(ls "$years_prog/データファイル" | wc -l) files) against this month's ($(ls "$E2E_DATA" | wc -l) files):"
    row "start-up, median (ms)" "${tmed[years]}" "${tmed[Kirimo]}" "" "Y/month" "$yr" "Y/month<=1.1" "$(verdict "$yr" 1.1)"
    row "idle CPU (% of a core)" "${idle_pct[years]}" "${idle_pct[Kirimo]}" "" "" "" "<=0.1%" "$(verdict "${idle_pct[years]}" 0.1)"
    row "idle CPU (clock ticks)" "${idle_ticks[years]}" "${idle_ticks[Kirimo]}"
fi
if [ -n "$other" ]; then
    echo
    echo "The other Kirimo ($other):"
    row "start-up, median (ms)" "${tmed[other]}" "" "${tmed[text]}" "" \
        "$(r2 "$(echo "${rounds[other]}" | median)")" "K/text<=1.15" "$(verdict "$(r2 "$(echo "${rounds[other]}" | median)")" 1.15)"
    row "processor by map (ms)" "${cmed[other]}" "" "${cmed[text]}" "" "$(r2 "$(echo "${rounds[cpu_other]}" | median)")"
fi
echo
for p in "${programs[@]}"; do
    printf 'start-up runs (ms), %-7s%s\n' "$p:" "${times[$p]}"
done
printf 'round ratios, K/text:  %s\n' "${rounds[text]}"
for p in "${programs[@]}"; do
    printf 'VmRSS runs (KiB), %-9s%s\n' "$p:" "${rss[$p]}"
done
