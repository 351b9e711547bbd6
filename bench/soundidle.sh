#!/usr/bin/env bash
# Idle cost of sound: Kirimo's processor time and memory before any sound and
# after an alarm has rung and its bell was dismissed (the audio output closes
# once nothing sounds, and the figure after must match the one before), and
# how soon the first sound after that starts (the output opens again).
# SDL's disk output stands in for a sound card, as in the tests. Not a test:
# it prints the figures and fails only when something cannot be measured.
#
# usage: bench/soundidle.sh [-b BUILD_DIR] [-i IDLE_SECONDS] [-n SOUNDS]
#   BUILD_DIR  holds stage/Kirimo (default: build)
#   IDLE       seconds of each idle measurement (default 60)
#   SOUNDS     sounds started after the output was closed, for the latency (default 5)

set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
build="$src/build"
idle=60
sounds=5
while getopts "b:i:n:h" o; do
    case $o in
    b) build=$(cd "$OPTARG" && pwd) || exit 2 ;;
    i) idle=$OPTARG ;;
    n) sounds=$OPTARG ;;
    *) sed -n '2,13p' "$0"; exit 2 ;;
    esac
done

source "$here/kirimo_stage.sh"
bench_stage "$build" bench-sound
e2e_require_tools stat sox
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"
e2e_write_data Ala.dat "一回　12:00　ベンチ"
AUDIO="$E2E_TMP/audio.raw"

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
median()
{
    tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ a[NR] = $1 } END {
        if (NR == 0) { print "nan"; exit }
        if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

# The alarm rings once the first idle stretch is over.
start=$(date -d "2001-05-23 12:00:00 $((idle + 8)) seconds ago" '+%Y-%m-%d %H:%M:%S')
e2e_kirimo_start --faketime "$start" --audio "$AUDIO"
MAIN=$E2E_WID PID=$E2E_PID
sleep 3
RSS0=$(rss_kib $PID)
echo "idle before any sound: ${idle}s" >&2
BEFORE=$(e2e_idle_pct $PID "$idle")
[ -e "$AUDIO" ] && e2e_fail "the audio output was opened before any sound"

e2e_wait_for "the bell" "e2e_notice_window $PID $MAIN" 30
BELL=$E2E_NOTICE
sleep 2
e2e_click "$BELL" 10 10
e2e_wait_hidden $PID "$BELL"
T_RUNG=$(date +%s.%N)
e2e_audio_closed "$AUDIO" 15 || e2e_fail "the audio output did not close after the bell"
CLOSED_AFTER=$(awk -v a="$T_RUNG" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
sleep 1
RSS1=$(rss_kib $PID)
echo "idle after the alarm: ${idle}s" >&2
AFTER=$(e2e_idle_pct $PID "$idle")

# The first sound after the output was closed, started from the settings
# panel (the preview of the chosen sound), alternately the second and the
# first entry.
read -r SX SY < <(e2e_skin_pair "$SKIN" 14)
e2e_click_button $MAIN "$SKIN" 24 10
latencies=""
for i in $(seq 1 "$sounds"); do
    rm -f "$AUDIO"
    e2e_click $MAIN $((SX + 40)) $((SY + 20))
    e2e_settle 0.3
    if [ $((i % 2)) = 1 ]; then xdotool key Down; else xdotool key Up; fi
    t=$(date +%s.%N)
    xdotool key Return
    e2e_wait_for "the sound" "[ \$(stat -c %s '$AUDIO' 2>/dev/null || echo 0) -ge 88200 ]"
    e2e_audible "$AUDIO" 0 0.5 || e2e_fail "sound $i was not heard"
    latencies+=" $(e2e_sound_latency "$AUDIO" "$t")"
    e2e_audio_closed "$AUDIO" 15 || e2e_fail "the audio output did not close after sound $i"
    sleep 1
done
LAT=$(echo "$latencies" | median)

e2e_kirimo_close "$SKIN"

echo
echo "Kirimo idle with sound: Xvfb, SDL disk output, idle ${idle}s each"
printf '%-44s %10s\n' "idle CPU before any sound (% of a core)" "$BEFORE"
printf '%-44s %10s\n' "idle CPU after an alarm rang (% of a core)" "$AFTER"
printf '%-44s %10s\n' "ratio after / before" "$(awk -v a="$AFTER" -v b="$BEFORE" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')"
printf '%-44s %10s\n' "target (both)" "<= 0.1 %"
printf '%-44s %10s\n' "output closed after the bell (s)" "$CLOSED_AFTER"
printf '%-44s %10s\n' "VmRSS before any sound (MiB)" "$(awk -v k="$RSS0" 'BEGIN { printf "%.1f", k / 1024 }')"
printf '%-44s %10s\n' "VmRSS after the alarm (MiB)" "$(awk -v k="$RSS1" 'BEGIN { printf "%.1f", k / 1024 }')"
printf '%-44s %10s\n' "first sound after closing, median (ms)" "$(awk -v l="$LAT" 'BEGIN { printf "%.1f", 1000 * l }')"
printf '%-44s %10s\n' "target" "<= 100 ms"
echo "latencies (s):$latencies"
