#!/usr/bin/env bash
# Idle cost of sound: Kirimo's processor time and memory before any sound,
# while its first sound (an alarm's bell) rings, and after the bell was
# dismissed and the audio output closed (the figures after must match the
# ones before); how soon the next WAV sound starts after that (the settings'
# preview), and the next tune and WAV through the sound layer as the notice
# and the preview drive it (bench/soundlatency). Each build given is measured
# in turn, in one run. SDL's disk output stands in for a sound card, as in
# the tests. Not a test: it prints the figures and fails only when something
# cannot be measured.
#
# usage: bench/soundidle.sh [-b BUILD_DIR]... [-i IDLE_SECONDS] [-n SOUNDS]
#   BUILD_DIR  holds stage/Kirimo and bench/soundlatency (default: build);
#              give it twice (before, after) for both in one run
#   IDLE       seconds of each idle measurement (default 60)
#   SOUNDS     sounds of each kind started after the output closed (default 5)

set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
builds=()
idle=60
sounds=5
while getopts "b:i:n:h" o; do
    case $o in
    b) builds+=("$(cd "$OPTARG" && pwd)") || exit 2 ;;
    i) idle=$OPTARG ;;
    n) sounds=$OPTARG ;;
    *) sed -n '2,16p' "$0"; exit 2 ;;
    esac
done
[ ${#builds[@]} -gt 0 ] || builds=("$src/build")

source "$here/kirimo_stage.sh"
bench_stage "${builds[0]}" bench-sound
e2e_require_tools stat sox

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
ms() { awk -v l="$1" 'BEGIN { if (l == "nan") print l; else printf "%.1f", 1000 * l }'; }
# The median of the figures, "silent" ones left out (counted after it).
median()
{
    local all
    all=$(tr ' ' '\n' | grep -v '^$')
    [ "$(grep -c silent <<<"$all")" -gt 0 ] && local silent=" ($(grep -c silent <<<"$all") silent)"
    grep -v silent <<<"$all" | sort -g | awk '{ a[NR] = $1 } END {
        if (NR == 0) { print "nan"; exit }
        if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }' | tr -d '\n'
    echo "${silent:-}"
}
# The sound players PID runs (their ids).
players()
{
    local c
    for c in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        [ "$(cat "/proc/$c/comm" 2>/dev/null)" = kirimo-sound ] && echo "$c"
    done
}
players_rss_kib()
{
    local p sum=0
    for p in $(players "$1"); do sum=$((sum + $(rss_kib "$p"))); done
    echo $sum
}

# latency_of AUDIO WRITE_FD READ_FD KIND: one sound of KIND from the driver;
# sets LAT to its latency and waits for the output to close; LAT is
# "silent" when nothing was heard (the output may then stay open).
latency_of()
{
    local audio=$1 t
    rm -f "$audio"
    echo "$4" >&"$2"
    read -r t <&"$3" || e2e_fail "the sound driver ended"
    e2e_wait_for "the $4" "[ \$(stat -c %s '$audio' 2>/dev/null || echo 0) -ge 352800 ]"
    if ! e2e_audible "$audio" 0 2; then
        LAT=silent
        return
    fi
    LAT=$(e2e_sound_latency "$audio" "$t")
    e2e_audio_closed "$audio" 40 || e2e_fail "the audio output did not close after the $4"
    sleep 1
}

declare -A R
# measure N BUILD: the figures of BUILD into R[N,...].
measure()
{
    local n=$1 build=$2 i t
    echo "== $build" >&2
    E2E_STAGE="$build/stage"
    rm -rf "$E2E_TMP/試験 フォルダ"
    e2e_stage
    e2e_need_program Kirimo
    [ -x "$build/bench/soundlatency" ] || e2e_fail "no $build/bench/soundlatency (build it)"
    cp -p "$build/bench/soundlatency" "$E2E_PROG/"
    SKIN=$(e2e_default_skin)
    e2e_write_settings ピッ.wav "$SKIN"
    e2e_write_data Ala.dat "一回　12:00　ベンチ"
    local audio="$E2E_TMP/audio.raw"
    rm -f "$audio"

    # The alarm rings once the first idle stretch is over.
    local start
    start=$(date -d "2001-05-23 12:00:00 $((idle + 8)) seconds ago" '+%Y-%m-%d %H:%M:%S')
    e2e_kirimo_start --faketime "$start" --audio "$audio"
    local main=$E2E_WID pid=$E2E_PID
    sleep 3
    R[$n,rss0]=$(rss_kib $pid)
    echo "idle before any sound: ${idle}s" >&2
    R[$n,before]=$(e2e_idle_pct $pid "$idle")
    [ -e "$audio" ] && e2e_fail "the audio output was opened before any sound"

    e2e_wait_for "the bell" "e2e_notice_window $pid $main" 30
    local bell=$E2E_NOTICE
    sleep 2
    R[$n,rssring]=$(rss_kib $pid)
    R[$n,playerring]=$(players_rss_kib $pid)
    e2e_click "$bell" 10 10
    e2e_wait_hidden $pid "$bell"
    local rung
    rung=$(date +%s.%N)
    e2e_audio_closed "$audio" 15 || e2e_fail "the audio output did not close after the bell"
    R[$n,closed]=$(awk -v a="$rung" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
    sleep 1
    R[$n,rss1]=$(rss_kib $pid)
    R[$n,players1]=$(players $pid | wc -l)
    echo "idle after the alarm: ${idle}s" >&2
    R[$n,after]=$(e2e_idle_pct $pid "$idle")

    # The first sound after the output was closed, started from the settings
    # panel (the preview of the chosen sound), alternately the second and the
    # first entry.
    read -r SX SY < <(e2e_skin_pair "$SKIN" 14)
    e2e_click_button $main "$SKIN" 24 10
    local lat=""
    for i in $(seq 1 "$sounds"); do
        rm -f "$audio"
        e2e_click $main $((SX + 40)) $((SY + 20))
        e2e_settle 0.3
        if [ $((i % 2)) = 1 ]; then xdotool key Down; else xdotool key Up; fi
        t=$(date +%s.%N)
        xdotool key Return
        e2e_wait_for "the sound" "[ \$(stat -c %s '$audio' 2>/dev/null || echo 0) -ge 88200 ]"
        e2e_audible "$audio" 0 0.5 || e2e_fail "sound $i was not heard"
        lat+=" $(e2e_sound_latency "$audio" "$t")"
        e2e_audio_closed "$audio" 15 || e2e_fail "the audio output did not close after sound $i"
        sleep 1
    done
    R[$n,rsslast]=$(rss_kib $pid)
    R[$n,preview]=$(echo "$lat" | median)
    R[$n,previews]=$lat
    e2e_kirimo_close "$SKIN"

    # The next tune and WAV after the output closed, from the driver.
    local in="$E2E_TMP/driver.in" out="$E2E_TMP/driver.out" w r
    rm -f "$in" "$out"
    mkfifo "$in" "$out"
    mkdir -p "$E2E_TMP/cwd"
    (cd "$E2E_TMP/cwd" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" \
        exec "$E2E_PROG/soundlatency" "$E2E_DATA/osirase.mid" "$E2E_DATA/ピッ.wav") \
        <"$in" >"$out" 2>"$E2E_TMP/driver.log" &
    local driver=$!
    e2e_own_pid $driver
    exec {w}>"$in" {r}<"$out"
    local tunes="" waves=""
    for i in $(seq 1 "$sounds"); do
        latency_of "$audio" $w $r wave
        waves+=" $LAT"
        [ "$LAT" = silent ] && break
        latency_of "$audio" $w $r tune
        tunes+=" $LAT"
        # A sound layer that cannot play a tune twice in one process: the
        # rest would measure nothing.
        [ "$LAT" = silent ] && break
    done
    echo quit >&$w
    exec {w}>&- {r}<&-
    kill $driver 2>/dev/null
    wait $driver
    R[$n,tune]=$(echo "$tunes" | median)
    R[$n,wave]=$(echo "$waves" | median)
    R[$n,tunes]=$tunes
    R[$n,waves]=$waves
}

for n in "${!builds[@]}"; do
    measure "$n" "${builds[$n]}"
done

row()
{
    local label=$1 key=$2 fmt=${3:-} n v
    printf '%-52s' "$label"
    for n in "${!builds[@]}"; do
        v=${R[$n,$key]}
        case $fmt in
        mib) v=$(mib "$v") ;;
        above) v=$(awk -v a="$v" -v b="${R[$n,rss0]}" 'BEGIN { printf "%+.1f", (a - b) / 1024 }') ;;
        ms) v="$(ms "${v%% *}")${v#"${v%% *}"}" ;;
        esac
        printf ' %20s' "$v"
    done
    echo
}
echo
echo "Kirimo and sound: Xvfb, SDL disk output, idle ${idle}s each, $sounds sounds of each kind"
for n in "${!builds[@]}"; do echo "  [$((n + 1))] ${builds[$n]}"; done
printf '%-52s' ""
for n in "${!builds[@]}"; do printf ' %20s' "[$((n + 1))]"; done
echo
row "idle CPU before any sound (% of a core)" before
row "idle CPU after an alarm rang (% of a core)" after
row "output closed after the bell (s)" closed
row "VmRSS before any sound (MiB)" rss0 mib
row "VmRSS above that while the bell rings (MiB)" rssring above
row "  the sound player's VmRSS meanwhile (MiB)" playerring mib
row "VmRSS above that after the output closed (MiB)" rss1 above
row "  sound players left running" players1
row "VmRSS above that after the previews (MiB)" rsslast above
row "preview after the output closed, median (ms)" preview ms
row "next tune after the output closed, median (ms)" tune ms
row "next WAV after the output closed, median (ms)" wave ms
echo "targets: idle CPU <= 0.1 %; <= 1 MiB above the start after the output closed; next sound <= 60 ms"
for n in "${!builds[@]}"; do
    echo "[$((n + 1))] latencies (s): previews${R[$n,previews]}; tunes${R[$n,tunes]}; WAVs${R[$n,waves]}"
done
