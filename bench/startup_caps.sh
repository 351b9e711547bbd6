#!/usr/bin/env bash
# Whole-process benchmark of Kirimo with every data file at its size cap,
# against a normal start, both in one run under one private Xvfb:
#   normal  a data folder of a few short lines a file
#   caps    today's month file and memo at 16 MiB, ToDo.dat, ToDo2.dat and
#           Ala.dat at 64 MiB, Yomelo.ini at 64 KiB, in lines that are one
#           word each (no blank, no ideograph: the slowest text to wrap)
# and measures, for each, the median over the runs of
#   start-up  launch until the first window is mapped
#   quit      SIGTERM until the process has ended (the shut-down saves)
#   memory    VmRSS once the window is up
# Prints the figures and the ratios caps/normal (target: at most 1.5): the
# median of the rounds' own ratios (each round starts both folders, one right
# after the other, so that a slow stretch of the machine weighs on both
# alike), and beside it the ratio of the two medians. Not a test: it never
# fails on a figure, only when something cannot be measured.
#
# usage: bench/startup_caps.sh [-b BUILD_DIR] [-n RUNS] [-l LINE_KIB]
#   BUILD_DIR  holds stage/Kirimo (default: build)
#   RUNS       starts of each folder (default 5)
#   LINE_KIB   length of a line of the capped files in KiB (default 1024);
#              a smaller figure gives more, shorter lines

set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
build="$src/build"
runs=5
line_kib=1024
while getopts "b:n:l:h" o; do
    case $o in
    b) build=$(cd "$OPTARG" && pwd) || exit 2 ;;
    n) runs=$OPTARG ;;
    l) line_kib=$OPTARG ;;
    *) sed -n '2,20p' "$0"; exit 2 ;;
    esac
done

source "$here/kirimo_stage.sh"
bench_stage "$build" bench-caps --tray

skin=$(e2e_skins | head -1)
normal="$E2E_PROG"
caps="$E2E_TMP/caps/きりも"
mkdir -p "$(dirname "$caps")"
cp -a "$normal" "$caps"

read -r year month day < <(date '+%Y %-m %-d')
month_file="${year}年${month}月.dat"
memo_file="${year}年${month}月${day}日.dat"

# Normal: what a day of ordinary use leaves.
(
    cd "$normal/データファイル" || exit 1
    printf 'ピッ.wav\r\n%s\\\r\n0\r\n0\r\n0\r\n' "$skin" | iconv -f UTF-8 -t CP932 >Yomelo.ini
    for d in $(seq 1 31); do printf '%s日 会議\r\n' "$d"; done | iconv -f UTF-8 -t CP932 >"$month_file"
    printf '買い物\r\n書類を出す\r\n' | iconv -f UTF-8 -t CP932 >"$memo_file"
    printf '牛乳\r\n電話\r\n' | iconv -f UTF-8 -t CP932 >ToDo.dat
    printf '本　2001/05/23 12:00\r\n' | iconv -f UTF-8 -t CP932 >ToDo2.dat
    printf '毎日　07:30:00　起床\r\n' | iconv -f UTF-8 -t CP932 >Ala.dat
) || e2e_fail "cannot write the normal data folder"

# Caps: the same files at their caps, in lines of LINE_KIB KiB of one word.
python3 - "$caps/データファイル" "$month_file" "$memo_file" "$skin" "$line_kib" <<'EOF' || e2e_fail "cannot write the capped data folder"
import os, sys
folder, month_file, memo_file, skin, line_kib = sys.argv[1:]
line = 1024 * int(line_kib)
MiB = 1024 * 1024

def fill(name, total, prefix=b""):
    n = max(1, total // (line + 2))
    body = b"x" * (line - len(prefix))
    with open(os.path.join(folder, name), "wb") as f:
        for _ in range(n):
            f.write(prefix + body + b"\r\n")

# A month file is 31 day lines (each at most LINE_KIB); a day line starts
# with its day number.
with open(os.path.join(folder, month_file), "wb") as f:
    per = min(line, 16 * MiB // 31 - 16)
    for d in range(1, 32):
        head = ("%d日 " % d).encode("cp932")
        f.write(head + b"x" * (per - len(head)) + b"\r\n")
fill(memo_file, 16 * MiB)
fill("ToDo.dat", 64 * MiB)
fill("ToDo2.dat", 64 * MiB)
fill("Ala.dat", 64 * MiB, "毎日　07:30:00　".encode("cp932"))
# At the cap itself, not over it (a file over it is refused and told).
tail = b"\r\n0\r\n0\r\n0\r\n"
half = (64 * 1024 - 2 - len(skin.encode("cp932")) - len(tail)) // 2
with open(os.path.join(folder, "Yomelo.ini"), "wb") as f:
    f.write(b"x" * half + b"\r\n" + skin.encode("cp932") + b"x" * half + tail)
EOF

now_ns() { date +%s%N; }
# With bench/mapwatch, start-up runs from the fork to the X server's
# MapNotify and quit from SIGTERM to the end the kernel reports on a pidfd,
# so neither figure has a polling step in it; without it, both are polled.
mapwatch="$build/bench/mapwatch"
# term_and_time PID: SIGTERM to PID (started by mapwatch, so not our child),
# and the milliseconds until it has ended.
term_and_time()
{
    python3 - "$1" <<'PY'
import os, select, signal, sys, time
pid = int(sys.argv[1])
fd = os.pidfd_open(pid)
t0 = time.monotonic()
os.kill(pid, signal.SIGTERM)
select.select([fd], [], [])
print("%.1f" % ((time.monotonic() - t0) * 1e3))
PY
}
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
median()
{
    tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ a[NR] = $1 } END {
        if (NR == 0) { print "nan"; exit }
        if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

# Every start gets the same files: the shut-down may rewrite them.
pristine="$E2E_TMP/pristine"
mkdir -p "$pristine"
cp -a "$normal/データファイル" "$pristine/normal"
cp -a "$caps/データファイル" "$pristine/caps"

declare -A up quit rss
for p in normal caps; do up[$p]="" quit[$p]="" rss[$p]=""; done
one_run()
{
    local which=$1 folder t0 t1 t2 pid out
    [ "$which" = normal ] && folder=$normal || folder=$caps
    rm -rf "$folder/データファイル"
    cp -a "$pristine/$which" "$folder/データファイル"
    if [ -x "$mapwatch" ]; then
        out=$(cd "$E2E_TMP" && "$mapwatch" -t 600 "$folder/Kirimo" 2>>"$E2E_TMP/mapwatch.log") ||
            e2e_fail "mapwatch: $(cat "$E2E_TMP/mapwatch.log")"
        pid=${out%% *}
        up[$which]+=" ${out##* }"
        sleep 1
        rss[$which]+=" $(rss_kib "$pid")"
        quit[$which]+=" $(term_and_time "$pid")"
        return
    fi
    t0=$(now_ns)
    e2e_launch "$folder/Kirimo"
    pid=$E2E_PID
    e2e_wait_window "$pid" 600
    t1=$(now_ns)
    sleep 1
    rss[$which]+=" $(rss_kib "$pid")"
    t2=$(now_ns)
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null
    up[$which]+=" $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')"
    quit[$which]+=" $(awk -v a="$t2" -v b="$(now_ns)" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')"
}

# One start of each first, which fills the caches both then use.
one_run normal
one_run caps
for p in normal caps; do up[$p]="" quit[$p]="" rss[$p]=""; done
# ratio A B [FORMAT]: A / B, to two places unless FORMAT says otherwise.
ratio() { awk -v a="$1" -v b="$2" -v f="${3:-%.2f}" 'BEGIN { if (b > 0) printf f, a / b; else print "-" }'; }
declare -A rounds=([up]="" [quit]="")
for i in $(seq 1 "$runs"); do
    if [ $((i % 2)) = 1 ]; then one_run normal; one_run caps; else one_run caps; one_run normal; fi
    echo "run $i: start-up normal ${up[normal]##* } ms, caps ${up[caps]##* } ms;" \
        "quit normal ${quit[normal]##* } ms, caps ${quit[caps]##* } ms" >&2
    rounds[up]+=" $(ratio "${up[caps]##* }" "${up[normal]##* }" %.4f)"
    rounds[quit]+=" $(ratio "${quit[caps]##* }" "${quit[normal]##* }" %.4f)"
done

verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "ok" : "OVER") }'; }
row() { printf '%-22s %10s %10s %8s %8s %8s %5s\n' "$@"; }
echo
echo "Kirimo with every data file at its cap: $runs runs each, in turn, lines of $line_kib KiB"
echo "(ratio: median of the rounds' own ratios; of medians: the ratio of the two medians)"
row "" normal caps ratio "of medians" target ""
for m in up quit; do
    declare -n v=$m
    a=$(echo "${v[normal]}" | median) b=$(echo "${v[caps]}" | median)
    r=$(ratio "$(echo "${rounds[$m]}" | median)" 1)
    [ $m = up ] && name="start-up, median (ms)" || name="quit, median (ms)"
    row "$name" "$a" "$b" "$r" "$(ratio "$b" "$a")" "<=1.5" "$(verdict "$r" 1.5)"
done
a=$(echo "${rss[normal]}" | median) b=$(echo "${rss[caps]}" | median)
row "memory VmRSS (MiB)" "$(awk -v k="$a" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "$(awk -v k="$b" 'BEGIN { printf "%.1f", k / 1024 }')" "$(ratio "$b" "$a")"
echo
printf 'round ratios, start-up: %s\n' "${rounds[up]}"
printf 'round ratios, quit:     %s\n' "${rounds[quit]}"
