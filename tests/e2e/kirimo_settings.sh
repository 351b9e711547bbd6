# The settings panel and the About panel from outside: each sound chosen with
# the mouse or the keyboard is written to Yomelo.ini at once and heard (the
# disk audio file holds that very sound right after the choice), a skin choice
# stays through a later sound choice, the start-minimised box hides the window
# at the next start without rewriting the file, the tray icon brings it back,
# and the program icon of the About panel opens the help file of a program
# folder whose path holds a blank. Screenshots of both panels and of the open
# drop-down lists for every installed skin go to build/screenshots/settings/.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require_tools soxi stat
e2e_start_x --tray
e2e_stage
e2e_need_program Kirimo
case $E2E_PROG in *" "*) ;; *) e2e_fail "the staged program folder has no blank in its path" ;; esac

INI="$E2E_DATA/Yomelo.ini"
AUDIO="$E2E_TMP/audio.raw"
FRAME_BYTES=$((2 * E2E_AUDIO_CHANNELS))
SECOND_BYTES=$((FRAME_BYTES * E2E_AUDIO_RATE))
SOUND_ENTRIES=("ピッ" "ピアノ" "ぱ")
SOUND_FILES=("ピッ.wav" "ピアノ.wav" "ぱ.wav")
FIRST_SKIN=Standard SECOND_SKIN=Night
for s in $FIRST_SKIN $SECOND_SKIN; do
    [ -f "$E2E_PROG/skin/$s/set.ini" ] || e2e_fail "skin $s is not installed"
done
# The skin list shows the skin folders in the order the file system gives them.
mapfile -t SKINS < <(find "$E2E_PROG/skin" -mindepth 1 -maxdepth 1 -type d -printf '%f\n')

# The text viewer: a stub that keeps its arguments, NUL-separated, one file a
# call. It stands in for the desktop's handler (xdg-open) on a PATH of
# Kirimo's that holds nothing else.
VIEWER_DIR="$E2E_TMP/viewer stub"
mkdir -p "$VIEWER_DIR/calls" "$VIEWER_DIR/bin"
cat >"$VIEWER_DIR/bin/xdg-open" <<EOF
#!/bin/bash
printf '%s\\0' "\$@" >"$VIEWER_DIR/calls/\$\$"
EOF
chmod +x "$VIEWER_DIR/bin/xdg-open"
viewer_calls() { find "$VIEWER_DIR/calls" -type f | wc -l; }

# --- the panel's controls (settings block: pair 14; About: pair 15, top first)

# Sets SX SY (the settings block) and IX IY (the program icon) for a skin.
panel_places()
{
    read -r SX SY < <(e2e_skin_pair "$1" 14)
    read -r IY IX < <(e2e_skin_pair "$1" 15)
}
settings_panel() { e2e_click_button $E2E_WID "$1" 24 10; e2e_settle 0.3; }
about_panel() { e2e_click_button $E2E_WID "$1" 26 12; e2e_settle 0.3; }

# open_list X Y: clicks the drop-down list at X,Y of the main window and sets
# POPUP to the list's window.
open_list()
{
    local before
    before=$(e2e_windows $E2E_PID | sort)
    e2e_click $E2E_WID "$1" "$2"
    e2e_wait_for "the drop-down list" '[ -n "$(comm -13 <(echo "$before") <(e2e_windows $E2E_PID | sort))" ]'
    POPUP=$(comm -13 <(echo "$before") <(e2e_windows $E2E_PID | sort) | head -1)
    e2e_settle 0.2
}

# choose X Y INDEX COUNT mouse|keys: picks entry INDEX (from 0) of the COUNT
# entries of the drop-down list at X,Y, by a click in the open list or by
# Up to the top, Down... and Return. CHOSEN_AT: the audio output's size just
# before the pick.
choose()
{
    local x=$1 y=$2 i=$3 n=$4 how=$5 GX GY GW GH k keys=()
    open_list "$x" "$y"
    if [ "$how" = mouse ]; then
        e2e_geometry "$POPUP"
        e2e_moveto "$POPUP" $((GW / 2)) $((GH * (2 * i + 1) / (2 * n)))
        CHOSEN_AT=$(audio_bytes)
        xdotool click 1
    else
        for ((k = 0; k < n; k++)); do keys+=(Up); done
        for ((k = 0; k < i; k++)); do keys+=(Down); done
        # The open list holds the keyboard: plain XTEST keys go to it.
        xdotool key --delay 40 "${keys[@]}"
        CHOSEN_AT=$(audio_bytes)
        xdotool key Return
    fi
    e2e_wait_hidden $E2E_PID "$POPUP"
    e2e_settle 0.3
}

# --- sound -------------------------------------------------------------------

audio_bytes() { stat -c %s "$AUDIO" 2>/dev/null || echo 0; }

# trimmed IN OUT: OUT is IN (mono) from its first to its last sample above
# faint noise; prints the seconds of silence cut at the start.
trimmed()
{
    local lead="$E2E_TMP/lead.wav" all cut
    sox "$1" "$lead" silence 1 1 0.5% 2>/dev/null
    sox "$lead" "$2" reverse silence 1 1 0.5% reverse 2>/dev/null
    all=$(soxi -D "$1" 2>/dev/null || echo 0)
    cut=$(soxi -D "$lead" 2>/dev/null || echo 0)
    awk -v a="$all" -v c="$cut" 'BEGIN { printf "%.3f\n", a - c }'
}

# figures WAV: "SECONDS FREQUENCY" of a trimmed sound ("0 0" for silence).
figures()
{
    local len
    len=$(soxi -D "$1" 2>/dev/null || echo 0)
    awk -v l="$len" 'BEGIN { exit !(l > 0.01) }' || { echo "0 0"; return; }
    printf '%.3f %s\n' "$len" "$(sox "$1" -n stat 2>&1 | awk '/^Rough +frequency/ {print $3}')"
}

# heard_after BYTE: waits for 1.2 s of output after BYTE of the disk audio
# file and sets ONSET (seconds from BYTE to the first sound), LENGTH and FREQ
# of what was played there.
heard_after()
{
    local from=$1 seg="$E2E_TMP/seg.wav" body="$E2E_TMP/body.wav"
    e2e_wait_for "1.2 s of audio output after the choice" \
        "[ \$(audio_bytes) -ge $((from + SECOND_BYTES * 12 / 10)) ]"
    sox -t raw -r "$E2E_AUDIO_RATE" -e signed -b 16 -c "$E2E_AUDIO_CHANNELS" "$AUDIO" "$seg" \
        trim "$((from / FRAME_BYTES))s" 1.2 remix 1 || e2e_fail "sox cannot read $AUDIO"
    ONSET=$(trimmed "$seg" "$body")
    read -r LENGTH FREQ < <(figures "$body")
}

# The staged sounds, measured the same way: what each choice must produce.
declare -A WANT_LENGTH WANT_FREQ
for f in "${SOUND_FILES[@]}"; do
    sox "$E2E_DATA/$f" "$E2E_TMP/src.wav" remix 1 || e2e_fail "sox cannot read $f"
    trimmed "$E2E_TMP/src.wav" "$E2E_TMP/src-body.wav" >/dev/null
    read -r WANT_LENGTH[$f] WANT_FREQ[$f] < <(figures "$E2E_TMP/src-body.wav")
    e2e_log "staged $f: ${WANT_LENGTH[$f]} s, ~${WANT_FREQ[$f]} Hz"
done

# pick_sound HOW INDEX INI-LINES...: chooses a sound entry, then checks the
# settings file's bytes and that this very sound was played at once.
pick_sound()
{
    local how=$1 i=$2 f=${SOUND_FILES[$2]}
    shift 2
    # The output closes a few seconds after the last sound and the next sound
    # opens it afresh, which starts the disk output anew. Wait for the close,
    # so that every choice is heard from the start of a new output and no
    # choice falls on the moment of closing.
    e2e_audio_closed "$AUDIO" 10 || e2e_fail "the audio output stays open"
    choose $SX $((SY + 10 + 6)) "$i" 3 "$how"
    e2e_check "${SOUND_ENTRIES[$i]} ($how): Yomelo.ini bytes" e2e_file_is "$INI" "$f" "$@"
    if [ "$CHOSEN_AT" -gt 0 ]; then
        e2e_wait_for "the audio output opened afresh" "[ \$(audio_bytes) -lt $CHOSEN_AT ]"
    fi
    heard_after 0
    e2e_log "${SOUND_ENTRIES[$i]}: onset $ONSET s, $LENGTH s, ~$FREQ Hz (file ${WANT_LENGTH[$f]} s, ~${WANT_FREQ[$f]} Hz)"
    HEARD+=("$f $LENGTH $FREQ")
    e2e_check "${SOUND_ENTRIES[$i]}: the sound starts within 0.5 s of the choice (at $ONSET s)" \
        awk -v o="$ONSET" -v l="$LENGTH" 'BEGIN { exit !(l > 0 && o < 0.5) }'
    e2e_check "${SOUND_ENTRIES[$i]}: played once, as long as $f (${LENGTH} s, file ${WANT_LENGTH[$f]} s)" \
        awk -v l="$LENGTH" -v w="${WANT_LENGTH[$f]}" 'BEGIN { d = l - w; exit !(d < 0.03 && d > -0.03) }'
    e2e_check "${SOUND_ENTRIES[$i]}: the pitch of $f (~$FREQ Hz, file ~${WANT_FREQ[$f]} Hz)" \
        awk -v a="$FREQ" -v w="${WANT_FREQ[$f]}" 'BEGIN { exit !(a > 0.9 * w && a < 1.1 * w) }'
}

# shots SKIN: the settings panel, each list open, and the About panel.
shots()
{
    settings_panel "$1"
    e2e_shot "$1/settings" $E2E_WID >/dev/null
    open_list $SX $((SY + 10 + 6))
    e2e_shot "$1/settings-sound-list" $E2E_WID >/dev/null
    e2e_shot "$1/settings-sound-list-screen" >/dev/null
    xdotool key Escape
    e2e_wait_hidden $E2E_PID "$POPUP"
    open_list $SX $((SY + 43 + 6))
    e2e_shot "$1/settings-skin-list-screen" >/dev/null
    xdotool key Escape
    e2e_wait_hidden $E2E_PID "$POPUP"
    about_panel "$1"
    e2e_shot "$1/about" $E2E_WID >/dev/null
}

# --- first start: the first skin, a sound, the box off -----------------------

e2e_write_settings ピッ.wav $FIRST_SKIN 0
cp -p "$INI" "$E2E_TMP/ini.start"
e2e_kirimo_start --audio "$AUDIO" --path "$VIEWER_DIR/bin"
panel_places $FIRST_SKIN
e2e_check "start-up does not rewrite the settings file" cmp "$E2E_TMP/ini.start" "$INI"
e2e_check "start-up plays nothing" e2e_silent "$AUDIO" 0 60

shots $FIRST_SKIN
e2e_check "looking at the panels and closing the lists writes nothing" cmp "$E2E_TMP/ini.start" "$INI"
settings_panel $FIRST_SKIN

HEARD=()
pick_sound mouse 1 "$FIRST_SKIN\\" 0 0 0
pick_sound keys 2 "$FIRST_SKIN\\" 0 0 0
pick_sound mouse 0 "$FIRST_SKIN\\" 0 0 0
# Three different sounds: no two alike in both length and pitch.
for a in 0 1 2; do
    for b in 0 1 2; do
        [ $a -lt $b ] || continue
        read -r fa la qa <<<"${HEARD[$a]}"
        read -r fb lb qb <<<"${HEARD[$b]}"
        e2e_check "$fa and $fb sound different ($la s ~$qa Hz / $lb s ~$qb Hz)" \
            awk -v la="$la" -v lb="$lb" -v qa="$qa" -v qb="$qb" \
            'BEGIN { d = la - lb; if (d < 0) d = -d; r = (qa > qb ? qa / (qb + 1) : qb / (qa + 1)); exit !(d > 0.03 || r > 1.15) }'
    done
done

# The skin for the next start, then a sound: line 2 keeps the skin.
night=-1
for i in "${!SKINS[@]}"; do [ "${SKINS[$i]}" = $SECOND_SKIN ] && night=$i; done
choose $SX $((SY + 43 + 6)) $night ${#SKINS[@]} keys
e2e_check "skin $SECOND_SKIN chosen: line 2" e2e_file_is "$INI" ピッ.wav "$SECOND_SKIN\\" 0 0 0
pick_sound mouse 1 "$SECOND_SKIN\\" 0 0 0

e2e_click $E2E_WID $((SX + 6)) $((SY + 76 + 6))
e2e_check "the start-minimised box ticked: line 3" e2e_file_is "$INI" ピアノ.wav "$SECOND_SKIN\\" 1 0 0
e2e_shot "$FIRST_SKIN/settings-ticked" $E2E_WID >/dev/null

# About: the text does nothing, the icon opens the help file, once a click.
about_panel $FIRST_SKIN
e2e_click $E2E_WID $((IX + 80)) $((IY + 60))
e2e_settle 1
e2e_check "a click on the About text starts no viewer" test "$(viewer_calls)" = 0
e2e_click $E2E_WID $((IX + 8)) $((IY + 8))
e2e_wait_for "the text viewer" '[ "$(viewer_calls)" -ge 1 ]' 10
e2e_settle 0.5
printf '%s\0' "$E2E_PROG/ヘルプ.txt" >"$E2E_TMP/want-args"
call=$(find "$VIEWER_DIR/calls" -type f | head -1)
e2e_check "the viewer got the help file's full path as its one argument ($(tr '\0' '|' <"$call"))" \
    cmp "$E2E_TMP/want-args" "$call"
e2e_check "the help file is where the viewer is sent" test -f "$E2E_PROG/ヘルプ.txt"
e2e_click $E2E_WID $((IX + 8)) $((IY + 8))
e2e_wait_for "a second viewer for a second click" '[ "$(viewer_calls)" -ge 2 ]' 10
e2e_check "Kirimo runs on after starting the viewer" e2e_alive $E2E_PID

cp -p "$INI" "$E2E_TMP/ini.saved"
e2e_kirimo_close $FIRST_SKIN
e2e_check "nothing written at shut-down" cmp "$E2E_TMP/ini.saved" "$INI"

# --- second start: the chosen skin, hidden in the tray -----------------------

stamp() { stat -c '%i %s %y' "$INI"; }
before=$(stamp)
sleep 1.1 # a rewrite within the same second could keep the time stamp
e2e_launch --audio "$AUDIO" "$E2E_PROG/Kirimo"
e2e_tray_icon $E2E_PID
e2e_settle 1.5
e2e_check "start-minimised: no main window shown" eval '! e2e_main_window $E2E_PID'
e2e_check "start-minimised: the tray icon is shown" e2e_visible $E2E_PID "$E2E_ICON"
e2e_check "start-minimised: the file is not rewritten (bytes)" cmp "$E2E_TMP/ini.saved" "$INI"
e2e_check "start-minimised: the file is not rewritten (inode, size, time: $(stamp))" test "$(stamp)" = "$before"
e2e_shot "$SECOND_SKIN/screen-minimised" >/dev/null

e2e_dblclick "$E2E_ICON" 4 4
e2e_wait_for "the window after a double click on the tray icon" "e2e_main_window $E2E_PID"
e2e_settle 0.5
panel_places $SECOND_SKIN
shots $SECOND_SKIN
# The chosen skin is the one in use now: a spot of bare panel near the lower
# right corner shows its background picture (the window has a 1-pixel edge).
e2e_geometry $E2E_WID
got=$(e2e_pixel "$E2E_SHOTS/$SECOND_SKIN/about.png" $((GW - 40)) $((GH - 40)))
want=$(e2e_pixel "$E2E_PROG/skin/$SECOND_SKIN/$(e2e_skin_line $SECOND_SKIN 1)" $((GW - 41)) $((GH - 41)))
e2e_check "the second start uses skin $SECOND_SKIN (pixel $got, its background $want)" test "$got" = "$want"
# The box was ticked from the file: a click clears it.
settings_panel $SECOND_SKIN
e2e_click $E2E_WID $((SX + 6)) $((SY + 76 + 6))
e2e_check "the box read as ticked, cleared by a click: line 3" e2e_file_is "$INI" ピアノ.wav "$SECOND_SKIN\\" 0 0 0
e2e_kirimo_close $SECOND_SKIN

# --- any further skin: screenshots only ---------------------------------------

for skin in "${SKINS[@]}"; do
    [ "$skin" = $FIRST_SKIN ] || [ "$skin" = $SECOND_SKIN ] && continue
    e2e_write_settings ピッ.wav "$skin" 0
    e2e_kirimo_start
    panel_places "$skin"
    shots "$skin"
    e2e_kirimo_close "$skin"
done
