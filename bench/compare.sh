#!/usr/bin/env bash
# Every benchmark of bench/ for two builds, before and after a change, in one
# table: benchmark, before, after, after/before. Both builds are measured by
# the scripts of this source tree (bench/*.sh with -b BUILD), so a figure
# differs only by what was built. The machine may be shared, so runs are
# interleaved (before then after in odd rounds, after then before in even
# ones), every figure is the median of its samples, and `uptime` is printed
# at the start and the end. Not a test: it fails only when nothing could be
# measured.
#
# Measured, per round and build:
#   bench_*    each Google Benchmark program in BUILD/bench (either build's),
#              --benchmark_repetitions=REPS; each repetition is a sample (a
#              benchmark that sets its own repetitions and reports only the
#              aggregates gives its median). A program or case that exists in
#              one build only is shown as such.
#   startup.sh, startup_tailora.sh, startup_caps.sh, soundidle.sh
#              their summary figures, ratios to their in-run floors included
#              (those compare within one run, and are the steadier figures);
#              soundidle.sh measures both builds in one run (a build without
#              bench/soundlatency, older than the sound player, is left out).
#   firstshow_callgrind.sh
#              only when REGEX matches its name (-o callgrind): instructions
#              to the first map hardly vary, and valgrind takes minutes.
# The "noise" column is the larger of the two builds' spreads (half the
# interquartile range of the samples, over the median; with two samples,
# half their distance), so that a ratio inside it is no change.
#
# Builds: configure and build each commit in a folder of its own, outside
# the source tree, e.g.
#   git worktree add ../kirimo-before REV
#   cmake -S ../kirimo-before -B ../kirimo-before/build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build ../kirimo-before/build --target Kirimo Tailora ...
# with at least Kirimo Tailora kirimo_assets kirimo_docs bare_window
# bare_text_window mapwatch and the bench_* targets.
#
# usage: bench/compare.sh [-r ROUNDS] [-p REPS] [-n STARTS] [-i IDLE] [-c CAPS_RUNS]
#                         [-m real|cpu] [-o REGEX] [-k DIR] BEFORE_BUILD AFTER_BUILD
#   ROUNDS  interleaved rounds of everything (default 2)
#   REPS    repetitions of each Google Benchmark program per round (default 5)
#   STARTS  rounds of startup.sh and startup_tailora.sh per run (default 16)
#   IDLE    idle seconds of startup.sh and soundidle.sh (default 60)
#   CAPS    runs of startup_caps.sh (default 5)
#   -m      Google Benchmark time: real (default) or cpu
#   REGEX   only the programs and scripts whose name matches (e.g. 'todo|caps')
#   DIR     keeps the raw outputs there (default: a temporary folder, removed)

set -u
here=$(cd "$(dirname "$0")" && pwd)
rounds=2 reps=5 starts=16 idle=60 caps=5 metric=real only="" keep=""
while getopts "r:p:n:i:c:m:o:k:h" o; do
    case $o in
    r) rounds=$OPTARG ;;
    p) reps=$OPTARG ;;
    n) starts=$OPTARG ;;
    i) idle=$OPTARG ;;
    c) caps=$OPTARG ;;
    m) metric=$OPTARG ;;
    o) only=$OPTARG ;;
    k) keep=$OPTARG ;;
    *) sed -n '2,46p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# = 2 ] || { sed -n '37,46p' "$0"; exit 2; }
case $metric in real | cpu) ;; *) echo "-m real or -m cpu" >&2; exit 2 ;; esac
declare -A build
build[before]=$(cd "$1" && pwd) || exit 2
build[after]=$(cd "$2" && pwd) || exit 2
command -v python3 >/dev/null || { echo "compare.sh needs python3" >&2; exit 2; }

if [ -n "$keep" ]; then
    mkdir -p "$keep" || exit 2
    out=$(cd "$keep" && pwd)
else
    out=$(mktemp -d "${TMPDIR:-/tmp}/kirimo-compare.XXXXXX") || exit 2
    trap 'rm -rf "$out"' EXIT
fi
# One sample a line: build, benchmark, unit, value.
samples="$out/samples.tsv"
: >"$samples"
wanted() { [ -z "$only" ] || [[ $1 =~ $only ]]; }

echo "start: $(uptime)"
echo "before: ${build[before]}"
echo "after:  ${build[after]}"

programs=$(for b in before after; do
    find "${build[$b]}/bench" -maxdepth 1 -type f -executable -name 'bench_*' -printf '%f\n' 2>/dev/null
done | sort -u)
declare -A present
for p in $programs; do
    for b in before after; do
        [ -x "${build[$b]}/bench/$p" ] && present[$p/$b]=1
    done
done

# bench_program PROGRAM BUILD ROUND: one run, its samples appended.
bench_program()
{
    local p=$1 b=$2 r=$3 json="$out/$1.$2.$3.json" log="$out/$1.$2.$3.log"
    [ -n "${present[$p/$b]:-}" ] || return 0
    echo "round $r: $p ($b)" >&2
    (cd "$out" && "${build[$b]}/bench/$p" --benchmark_repetitions="$reps" --benchmark_format=json \
        --benchmark_out_format=json --benchmark_out="$json" >/dev/null 2>"$log") ||
        { echo "  $p ($b) failed: $(tail -3 "$log")" >&2; return 0; }
    python3 - "$json" "$p" "$b" "$metric" >>"$samples" <<'PY'
import json, sys
path, prog, build, metric = sys.argv[1:]
runs = json.load(open(path)).get("benchmarks", [])
key = metric + "_time"
# Per-repetition samples where there are any; else the run's own median.
plain = {r["run_name"] for r in runs if r.get("run_type") == "iteration"}
for r in runs:
    name = r.get("run_name", r["name"])
    if r.get("error_occurred"):
        continue
    if r.get("run_type") == "iteration" or (name not in plain and r.get("aggregate_name") == "median"):
        print(f"{build}\t{prog}/{name}\t{r.get('time_unit', 'ns')}\t{r[key]}")
PY
}

# Script figures: label (as the script prints it) -> name, unit, column.
# parse_script SCRIPT LOG BUILD...: the builds in the order of the run's
# columns (several for soundidle.sh only).
parse_script()
{
    python3 - "$@" >>"$samples" <<'PY'
import re, sys
script, path, *builds = sys.argv[1:]
lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
# (label width, label, column, figure name, unit)
table = {
    "startup": (24, [
        ("start-up, median (ms)", 0, "Kirimo start-up", "ms"),
        ("start-up, median (ms)", 3, "Kirimo start-up / bare", "x"),
        ("start-up, median (ms)", 4, "Kirimo start-up / text floor", "x"),
        ("processor by map (ms)", 0, "Kirimo processor by map", "ms"),
        ("processor by map (ms)", 3, "Kirimo processor / bare", "x"),
        ("processor by map (ms)", 4, "Kirimo processor / text floor", "x"),
        ("memory VmRSS (MiB)", 0, "Kirimo VmRSS", "MiB"),
        ("memory VmRSS (MiB)", 3, "Kirimo VmRSS / bare", "x"),
        ("idle CPU (% of a core)", 0, "Kirimo idle CPU", "%"),
    ]),
    "startup_tailora": (28, [
        ("first map, median (ms)", 0, "Tailora first map", "ms"),
        ("first map, median (ms)", 2, "Tailora first map / text floor", "x"),
        ("first map, fastest (ms)", 0, "Tailora first map, fastest", "ms"),
        ("processor by then, median (ms)", 0, "Tailora processor by map", "ms"),
        ("processor by then, median (ms)", 2, "Tailora processor / text floor", "x"),
    ]),
    "startup_caps": (22, [
        ("start-up, median (ms)", 1, "caps start-up", "ms"),
        ("start-up, median (ms)", 2, "caps start-up / normal", "x"),
        ("quit, median (ms)", 1, "caps quit", "ms"),
        ("quit, median (ms)", 2, "caps quit / normal", "x"),
        ("memory VmRSS (MiB)", 1, "caps VmRSS", "MiB"),
        ("memory VmRSS (MiB)", 2, "caps VmRSS / normal", "x"),
    ]),
    # One column for each build of the run, in the order given.
    "soundidle": (52, [
        ("idle CPU before any sound (% of a core)", 0, "idle CPU before any sound", "%"),
        ("idle CPU after an alarm rang (% of a core)", 0, "idle CPU after an alarm", "%"),
        ("output closed after the bell (s)", 0, "audio output closed after the bell", "s"),
        ("VmRSS before any sound (MiB)", 0, "VmRSS before any sound", "MiB"),
        ("VmRSS above that while the bell rings (MiB)", 0, "VmRSS above the start, bell ringing", "MiB"),
        ("  the sound player's VmRSS meanwhile (MiB)", 0, "sound player's VmRSS, bell ringing", "MiB"),
        ("VmRSS above that after the output closed (MiB)", 0, "VmRSS above the start, output closed", "MiB"),
        ("VmRSS above that after the previews (MiB)", 0, "VmRSS above the start, after previews", "MiB"),
        ("preview after the output closed, median (ms)", 0, "preview after the output closed", "ms"),
        ("next tune after the output closed, median (ms)", 0, "next tune after the output closed", "ms"),
        ("next WAV after the output closed, median (ms)", 0, "next WAV after the output closed", "ms"),
    ]),
    "firstshow_callgrind": (10, [
        ("text", 0, "text floor instructions to first map", "M"),
        ("Kirimo", 0, "Kirimo instructions to first map", "M"),
        ("Kirimo", 1, "Kirimo instructions / text floor", "x"),
        ("Tailora", 0, "Tailora instructions to first map", "M"),
        ("Tailora", 1, "Tailora instructions / text floor", "x"),
    ]),
}
width, figures = table[script]
def cells_of(label):
    for line in lines:
        if line.startswith(label + " "):
            return line[max(width, len(label)):].split()
    return []
found = 0
for label, column, name, unit in figures:
    cells = cells_of(label)
    for i, build in enumerate(builds):
        c = column + i
        if c < len(cells) and re.fullmatch(r"[-+]?[0-9.]+", cells[c]):
            print(f"{build}\t{script}.sh/{name}\t{unit}\t{cells[c]}")
            found += 1
if not found:
    sys.exit(f"no figures in {path}")
PY
}

# run_script SCRIPT BUILD ROUND
run_script()
{
    local s=$1 b=$2 r=$3 log="$out/$1.$2.$3.log" args=()
    case $s in
    startup) args=(-n "$starts" -i "$idle") ;;
    startup_tailora) args=(-n "$starts") ;;
    startup_caps) args=(-n "$caps") ;;
    esac
    echo "round $r: $s.sh ($b)" >&2
    if ! bash "$here/$s.sh" -b "${build[$b]}" "${args[@]}" >"$log" 2>"$log.err"; then
        echo "  $s.sh ($b) failed: $(tail -3 "$log.err")" >&2
        return 0
    fi
    parse_script "$s" "$log" "$b" || echo "  $s.sh ($b): no figures" >&2
}

# run_sound ROUND BUILD...: soundidle.sh measures the builds in turn in one
# run; a build without its sound driver (bench/soundlatency) cannot be, and
# shows as missing.
run_sound()
{
    local r=$1 b log="$out/soundidle.$1.log" args=() in=()
    shift
    for b in "$@"; do
        if [ -x "${build[$b]}/bench/soundlatency" ]; then
            args+=(-b "${build[$b]}") in+=("$b")
        else
            echo "round $r: soundidle.sh: no ${build[$b]}/bench/soundlatency, $b left out" >&2
        fi
    done
    [ ${#in[@]} -gt 0 ] || return 0
    echo "round $r: soundidle.sh (${in[*]})" >&2
    if ! bash "$here/soundidle.sh" "${args[@]}" -i "$idle" >"$log" 2>"$log.err"; then
        echo "  soundidle.sh failed: $(tail -3 "$log.err")" >&2
        return 0
    fi
    parse_script soundidle "$log" "${in[@]}" || echo "  soundidle.sh: no figures" >&2
}

scripts="startup startup_tailora startup_caps soundidle"
# Instruction counts hardly vary from run to run: measured when -o names them.
[ -n "$only" ] && [[ firstshow_callgrind =~ $only ]] && scripts+=" firstshow_callgrind"
for r in $(seq 1 "$rounds"); do
    [ $((r % 2)) = 1 ] && order="before after" || order="after before"
    for p in $programs; do
        wanted "$p" || continue
        for b in $order; do bench_program "$p" "$b" "$r"; done
    done
    for s in $scripts; do
        wanted "$s" || continue
        if [ "$s" = soundidle ]; then
            # shellcheck disable=SC2086 # the two names
            run_sound "$r" $order
        else
            for b in $order; do run_script "$s" "$b" "$r"; done
        fi
    done
done

echo
echo "Benchmarks, before -> after: $rounds interleaved rounds, medians" \
    "(Google Benchmark: $metric time, $reps repetitions a round)"
only_in=""
for p in $programs; do
    wanted "$p" || continue
    [ -n "${present[$p/before]:-}" ] || only_in+="$p: after only"$'\n'
    [ -n "${present[$p/after]:-}" ] || only_in+="$p: before only"$'\n'
done
python3 - "$samples" <<'PY'
import statistics, sys
samples = {}
order = []
for line in open(sys.argv[1]):
    build, name, unit, value = line.rstrip("\n").split("\t")
    if (name, unit) not in samples:
        samples[(name, unit)] = {"before": [], "after": []}
        order.append((name, unit))
    samples[(name, unit)][build].append(float(value))
def fig(v):
    return "%.4g" % v
def spread(v):
    # Half the interquartile range over the median: one stray sample of a
    # busy moment does not widen it.
    m = statistics.median(v)
    if len(v) < 2 or m <= 0:
        return 0.0
    q1, _, q3 = statistics.quantiles(v, n=4, method="inclusive")
    return (q3 - q1) / 2 / m
rows = [("benchmark", "unit", "before", "after", "after/before", "noise")]
for name, unit in order:
    b, a = samples[(name, unit)]["before"], samples[(name, unit)]["after"]
    mb = statistics.median(b) if b else None
    ma = statistics.median(a) if a else None
    ratio = "%.3f" % (ma / mb) if b and a and mb > 0 else "-"
    noise = "±%.0f%%" % (100 * max(spread(b) if b else 0, spread(a) if a else 0)) if b and a else ""
    rows.append((name, unit, fig(mb) if b else "only after", fig(ma) if a else "only before", ratio, noise))
w = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
for r in rows:
    print(f"{r[0]:<{w[0]}}  {r[1]:<{w[1]}}  {r[2]:>{w[2]}}  {r[3]:>{w[3]}}  {r[4]:>{w[4]}}  {r[5]:>{w[5]}}")
PY
[ -z "$only_in" ] || printf '%s' "$only_in"
echo
echo "end: $(uptime)"
[ -s "$samples" ]
