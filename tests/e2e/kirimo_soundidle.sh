# Sound must not keep the processor awake: once an alarm has rung and the bell
# is dismissed, the audio output closes within a few seconds (SDL's disk
# output stops growing) and the sound player ends, Kirimo wakes no more often
# than before any sound, and the next sound opens the
# output again and is heard at once. SDL is never loaded into Kirimo itself.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require_tools stat
e2e_start_x
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"
e2e_write_data Ala.dat "一回　12:00　音のあと"
AUDIO="$E2E_TMP/audio.raw"
SECOND_BYTES=$((2 * E2E_AUDIO_CHANNELS * E2E_AUDIO_RATE))
IDLE=${IDLE_SECONDS:-16}

audio_bytes() { stat -c %s "$AUDIO" 2>/dev/null || echo 0; }
# The sound players Kirimo runs, and whether SDL is mapped into Kirimo.
players()
{
    local c
    for c in $(cat /proc/"$E2E_PID"/task/*/children 2>/dev/null); do
        [ "$(cat "/proc/$c/comm" 2>/dev/null)" = kirimo-sound ] && echo "$c"
    done
}
no_sdl_in_kirimo() { ! grep -q 'libSDL2' "/proc/$E2E_PID/maps"; }
players_end_within()
{
    local end=$(($(date +%s) + $1))
    while [ -n "$(players)" ]; do
        [ "$(date +%s)" -lt $end ] || return 1
        sleep 0.1
    done
}
fcmp() { awk -v a="$1" -v b="$3" "BEGIN { exit !(a $2 b) }"; }

# The alarm rings 30 s after the start: time enough to measure Kirimo at
# idle before any sound.
e2e_kirimo_start --faketime '2001-05-23 11:59:30' --audio "$AUDIO"
MAIN=$E2E_WID
e2e_settle 1.5
read -r BEFORE_PCT BEFORE < <(e2e_idle_figures $E2E_PID "$IDLE")
e2e_log "idle before any sound: $BEFORE_PCT % of a core, $BEFORE wakeups a second"
e2e_check "no audio output before the first sound" test ! -e "$AUDIO"

e2e_wait_for "the bell" "e2e_notice_window $E2E_PID $MAIN" 30
BELL=$E2E_NOTICE
e2e_wait_for "the bell's sound" "[ \$(audio_bytes) -ge $SECOND_BYTES ]"
e2e_check "the bell is heard" e2e_audible "$AUDIO" 0 1.5
e2e_check "the bell sounds through one sound player" test "$(players | wc -l)" = 1
e2e_check "SDL is not loaded into Kirimo while the bell rings" no_sdl_in_kirimo
e2e_click "$BELL" 10 10
e2e_wait_hidden $E2E_PID "$BELL"

# Closed: the output stops growing within a few seconds of the last sound.
e2e_check "the audio output closes once nothing sounds" e2e_audio_closed "$AUDIO"
e2e_check "the sound player has ended with the output" players_end_within 5
e2e_settle 1
read -r AFTER_PCT AFTER < <(e2e_idle_figures $E2E_PID "$IDLE")
e2e_log "idle after the alarm: $AFTER_PCT % of a core, $AFTER wakeups a second"
# Against the figure before any sound in this same run: a device or player
# still watched would wake Kirimo many times a second.
e2e_check "idle after the alarm ($AFTER wakeups a second) as before any sound ($BEFORE)" \
    fcmp "$AFTER" "<=" "$(awk -v b="$BEFORE" 'BEGIN { print b + 0.5 }')"

# The next sound opens the output again: a sound chosen in the settings.
rm -f "$AUDIO"
read -r SX SY < <(e2e_skin_pair "$SKIN" 14)
e2e_click_button $MAIN "$SKIN" 24 10
e2e_settle 0.3
e2e_click $MAIN $((SX + 40)) $((SY + 20))
e2e_settle 0.3
xdotool key Down
T_CMD=$(date +%s.%N)
xdotool key Return
e2e_wait_for "the audio output to open again" "[ \$(audio_bytes) -ge $((SECOND_BYTES / 2)) ]"
e2e_check "the sound after the output was closed is heard" e2e_audible "$AUDIO" 0 0.5
LATENCY=$(e2e_sound_latency "$AUDIO" "$T_CMD")
e2e_log "first sound after the output was closed: ${LATENCY} s after the command"
e2e_check "the first sound after the output was closed starts within 0.5 s (${LATENCY} s)" \
    fcmp "$LATENCY" "<" 0.5

e2e_check "SDL is not loaded into Kirimo after its sounds" no_sdl_in_kirimo

e2e_kirimo_close "$SKIN"
