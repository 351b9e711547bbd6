# The alarm bell and the start-up notice from outside, with every installed
# skin: a one-time alarm rung at its time under a fake clock, its sound in
# SDL's disk output (the sound chosen in the settings, first half a second
# after the bell opens, then every half second, silence at once after the
# click), the row gone from Ala.dat; today's entry opening the notice with its
# tune, also when the main window starts in the tray. Screenshots of the bell
# and the notice.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x --openbox
e2e_stage
e2e_need_program Kirimo
e2e_require_tools xwininfo convert

skins=$(e2e_skins)
[ -n "$skins" ] || e2e_fail "no skin installed"

now() { date +%s.%N; }
# fcmp A OP B: a comparison of decimal numbers.
fcmp() { awk -v a="$1" -v b="$3" "BEGIN { exit !(a $2 b) }"; }
# rough_hz FILE [SOX-EFFECTS...]: sox's rough frequency of a sound file or
# (a .raw name) of the disk output, its channels mixed into one (sox counts
# the crossings of interleaved channels otherwise).
rough_hz()
{
    local f=$1
    shift
    if [ "${f##*.}" = raw ]; then
        sox -t raw -r "$E2E_AUDIO_RATE" -e signed -b 16 -c "$E2E_AUDIO_CHANNELS" "$f" -n remix - "$@" stat 2>&1
    else
        sox "$f" -n "$@" stat 2>&1
    fi | awk '/^Rough +frequency/ { print $3 }'
}

# The bell and the notice are the notice picture plus a 1-pixel frame.
# wait_sized PID W H: sets E2E_WID to a visible window of PID of that size.
wait_sized()
{
    local pid=$1 w=$2 h=$3 end win GX GY GW GH
    end=$(($(date +%s) + E2E_TIMEOUT))
    while :; do
        for win in $(e2e_windows "$pid"); do
            e2e_geometry "$win"
            [ "$GW x $GH" = "$w x $h" ] && { E2E_WID=$win; return 0; }
        done
        e2e_alive "$pid" || { e2e_show_log; e2e_fail "process $pid ended"; }
        [ "$(date +%s)" -lt $end ] || { e2e_show_log; e2e_fail "no ${w}x$h window of $pid"; }
        sleep 0.02
    done
}

# The window is the top one of the window manager's stacking order and
# asked to be kept above the others.
on_top()
{
    local top
    top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //')
    [ $((top)) = $(($1)) ] && xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE
}

no_taskbar()
{
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR && return 0
    xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_UTILITY' &&
        xprop -id "$1" WM_TRANSIENT_FOR | grep -q 'window id'
}

# check_message_layout NAME SHOT SKIN [HINT]: the text drawn over the notice
# picture is centred across and stands a third of the free height down;
# HINT pixels at the bottom (the bell's hint line) are left out.
check_message_layout()
{
    local name=$1 shot=$2 skin=$3 hint=${4:-0} pic box w h x y pw ph
    pic=$(e2e_skin_picture "$skin" 14)
    read -r pw ph < <(e2e_picture_size "$pic")
    # The ink of the message: where the window differs from the bare picture.
    box=$(convert "$shot" -crop "${pw}x$((ph - hint))+0+0" +repage "$pic" -crop "${pw}x$((ph - hint))+0+0" +repage \
        -compose difference -composite -colorspace gray -threshold 15% -format '%@' info: 2>/dev/null)
    read -r w h x y < <(echo "$box" | tr 'x+' '  ')
    e2e_log "$name: text ink ${w}x$h at $x,$y on ${pw}x$ph"
    e2e_check "$skin: $name text is drawn (ink ${w}x$h)" test "${w:-0}" -gt 40 -a "${h:-0}" -gt 20
    # Left and right margins equal; top margin a third of the free height
    # (the ink lies a few pixels inside the label box).
    e2e_check "$skin: $name text centred across (margins $x and $((pw - x - w)))" \
        test $((x - (pw - x - w))) -ge -4 -a $((x - (pw - x - w))) -le 4
    e2e_check "$skin: $name text a third down (top $y of free $((ph - h)))" \
        test $((3 * y - (ph - h))) -ge -12 -a $((3 * y - (ph - h))) -le 12
}

# sound_onsets RAWFILE: the start times (seconds) of the sounds in the file:
# 10 ms windows louder than faint noise after at least 50 ms of quiet.
sound_onsets()
{
    sox -t raw -r "$E2E_AUDIO_RATE" -e signed -b 16 -c "$E2E_AUDIO_CHANNELS" "$1" -t dat - 2>/dev/null |
        awk -v win=0.01 '
            /^;/ { next }
            {
                k = int($1 / win)
                if (k != cur) { flush(); cur = k; peak = 0 }
                for (i = 2; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > peak) peak = v }
            }
            function flush() {
                if (peak > 0.02) { if (quiet >= 5) printf "%.3f\n", cur * win; quiet = 0 }
                else quiet++
            }
            BEGIN { cur = 0; quiet = 99 }
            END { flush() }'
}

# check_notice SKIN HIDDEN: a start on a day with an entry opens the notice
# window on top with its tune; a click closes it and the tune stops.
check_notice()
{
    local skin=$1 hidden=$2 audio pid notice shot size_click at_click pw ph
    read -r pw ph < <(e2e_picture_size "$(e2e_skin_picture "$skin" 14)")
    rm -f "$E2E_DATA"/*.dat "$E2E_DATA"/*.ini
    e2e_write_settings ピッ.wav "$skin" $hidden
    e2e_month_rows 2001 5 31 23 "23日 歯医者 15:00"
    e2e_write_data 2001年5月.dat "${E2E_ROWS[@]}"
    audio="$E2E_TMP/notice-$skin-$hidden.raw"
    rm -f "$audio"
    e2e_launch --faketime '2001-05-23 09:00:00' --audio "$audio" "$E2E_PROG/Kirimo"
    pid=$E2E_PID
    wait_sized $pid $((pw + 2)) $((ph + 2))
    notice=$E2E_WID
    e2e_settle 0.5
    E2E_WID=""
    e2e_main_window $pid
    if [ "$hidden" = 1 ]; then
        e2e_check "$skin: the main window stays hidden under the notice" test "${E2E_WID:-}" = "$notice"
        e2e_check "$skin: the notice is raised above the others (start hidden)" e2e_top_mapped $notice
    else
        e2e_check "$skin: the main window is shown under the notice" test "${E2E_WID:-}" != "$notice"
        e2e_check "$skin: the notice is on top" on_top $notice
        shot=$(e2e_shot "$skin/notice" $notice)
        check_message_layout notice "$shot" "$skin"
    fi
    # The tune plays (a soundfont renders it into the disk output).
    e2e_wait_for "the tune" "test -e '$audio'" 5
    e2e_audio_wait "$audio" 1.0
    e2e_check "$skin/hidden=$hidden: the tune is heard" e2e_audible "$audio" 0 1.0
    # Longer than any alarm sound: the tune, not the bell's sound.
    e2e_check "$skin/hidden=$hidden: the tune still sounds after half a second" e2e_audible "$audio" 0.5 0.4
    e2e_click $notice 20 20
    size_click=$(stat -c %s "$audio")
    e2e_wait_hidden $pid $notice
    e2e_audio_wait "$audio" "$(awk -v s="$size_click" -v b=$bytes_per_second 'BEGIN { print s / b + 1.15 }')"
    at_click=$(awk -v s="$size_click" -v b=$bytes_per_second 'BEGIN { printf "%.3f", s / b }')
    e2e_log "$skin: tune clicked away at ${at_click}s of $(e2e_audio_seconds "$audio")s"
    e2e_check "$skin/hidden=$hidden: the tune stops with the click" \
        e2e_silent "$audio" "$(awk -v a="$at_click" 'BEGIN { print a + 0.1 }')" 1.0
    e2e_stop_pid $pid
}

bytes_per_second=$((2 * E2E_AUDIO_CHANNELS * E2E_AUDIO_RATE))

# The bell sounds what the settings chose: another sound for every other skin.
sounds=(ピッ.wav ぱ.wav)
n=0
for skin in $skins; do
    e2e_log "skin $skin"
    sound=${sounds[$((n++ % 2))]}
    read -r pw ph < <(e2e_picture_size "$(e2e_skin_picture "$skin" 14)")
    [ -n "$pw" ] || e2e_fail "$skin: no notice picture"

    # --- a one-time alarm at 12:00 ---------------------------------------
    rm -f "$E2E_DATA"/*.dat "$E2E_DATA"/*.ini
    e2e_write_settings "$sound" "$skin"
    e2e_write_data Ala.dat "一回　12:00　昼休み"
    audio="$E2E_TMP/bell-$skin.raw"
    rm -f "$audio"
    t0=$(now)
    e2e_launch --faketime '2001-05-23 11:59:57' --audio "$audio" "$E2E_PROG/Kirimo"
    pid=$E2E_PID
    e2e_wait_window $pid
    e2e_main_window $pid
    main=$E2E_WID
    e2e_check "$skin: no sound before the alarm" test ! -e "$audio"
    wait_sized $pid $((pw + 2)) $((ph + 2))
    bell=$E2E_WID
    t_bell=$(now)
    # The first sound opens SDL's output, which creates the file.
    e2e_wait_for "the first bell sound" "test -e '$audio'" 5
    t_sound=$(now)
    opened=$(awk -v a="$t_bell" -v b="$t0" 'BEGIN { printf "%.2f", a - b }')
    delay=$(awk -v a="$t_sound" -v b="$t_bell" 'BEGIN { printf "%.2f", a - b }')
    e2e_log "bell open ${opened}s after the start at 11:59:57, first sound ${delay}s later"
    # The fake clock starts with the process, a little after t0.
    e2e_check "$skin: the bell opens at 12:00:00 to 12:00:01 (${opened}s after 11:59:57)" \
        eval 'fcmp "$opened" ">=" 2.8 && fcmp "$opened" "<=" 4.0'
    e2e_check "$skin: the first sound comes about 0.5 s after the bell opens (${delay}s)" \
        eval 'fcmp "$delay" ">=" 0.3 && fcmp "$delay" "<=" 0.8'
    e2e_check "$skin: the fired one-time row is gone from Ala.dat" e2e_file_is "$E2E_DATA/Ala.dat"
    e2e_geometry $bell
    e2e_check "$skin: the bell is centred (at $GX,$GY)" \
        test $((GX - (1280 - GW) / 2)) -ge -1 -a $((GX - (1280 - GW) / 2)) -le 1 -a $((GY - (1024 - GH) / 2)) -ge -1 -a $((GY - (1024 - GH) / 2)) -le 1
    e2e_check "$skin: the bell is on top" on_top $bell
    # Brought over by another window, it is back on top within half a second.
    xdotool windowactivate $main 2>/dev/null
    xdotool windowraise $main 2>/dev/null
    sleep 0.7
    e2e_check "$skin: the bell comes back on top" on_top $bell
    shot=$(e2e_shot "$skin/bell" $bell)
    check_message_layout bell "$shot" "$skin" 24
    # A utility window tied to the program (or one that asks to be skipped)
    # gets no taskbar button.
    e2e_check "$skin: no taskbar entry for the bell" no_taskbar $bell

    # Let it ring a little (four sounds), then click it away.
    e2e_audio_wait "$audio" 1.8
    size_before=$(stat -c %s "$audio")
    e2e_click $bell 20 20
    size_click=$(stat -c %s "$audio")
    e2e_wait_hidden $pid $bell
    e2e_audio_wait "$audio" "$(awk -v s="$size_click" -v b=$bytes_per_second 'BEGIN { print s / b + 1.15 }')"
    at_click=$(awk -v s="$size_click" -v b=$bytes_per_second 'BEGIN { printf "%.3f", s / b }')
    mapfile -t onsets < <(sound_onsets "$audio")
    e2e_log "$skin: bell sound onsets (s): ${onsets[*]}; click at ${at_click}s of $(e2e_audio_seconds "$audio")s"
    e2e_check "$skin: the first sound starts the output (at ${onsets[0]:-none}s)" \
        eval 'fcmp "${onsets[0]:-9}" "<=" 0.1'
    heard_hz=$(rough_hz "$audio" trim 0 0.1)
    file_hz=$(rough_hz "$E2E_DATA/$sound" trim 0 0.1)
    e2e_check "$skin: the bell sounds $sound (${heard_hz} Hz heard, ${file_hz} Hz in the file)" \
        awk -v a="${heard_hz:-0}" -v b="${file_hz:-0}" 'BEGIN { exit !(b > 0 && a >= 0.85 * b && a <= 1.15 * b) }'
    intervals=()
    for ((i = 1; i < ${#onsets[@]}; i++)); do
        intervals+=("$(awk -v a="${onsets[$i]}" -v b="${onsets[$((i - 1))]}" 'BEGIN { printf "%.3f", a - b }')")
    done
    e2e_log "$skin: intervals ${intervals[*]}"
    e2e_check "$skin: at least 4 sounds before the click (${#onsets[@]})" test ${#onsets[@]} -ge 4
    # The disk output's time begins when the first sound has opened the
    # output, while the next sound follows its command by half a second: the
    # first interval is short by the time the opening took (up to 0.15 s on
    # a loaded machine).
    ok=1
    for i in "${!intervals[@]}"; do
        lo=0.4
        [ "$i" = 0 ] && lo=0.25
        fcmp "${intervals[$i]}" ">=" $lo && fcmp "${intervals[$i]}" "<=" 0.6 || ok=0
    done
    e2e_check "$skin: the sound restarts every half second (${intervals[*]})" test $ok = 1
    e2e_check "$skin: no sound starts after the click" \
        eval 'fcmp "${onsets[${#onsets[@]}-1]}" "<" "$at_click"'
    e2e_check "$skin: sound just before the click" \
        e2e_audible "$audio" "$(awk -v s="$size_before" -v b=$bytes_per_second 'BEGIN { print s / b - 0.5 }')" 0.5
    e2e_check "$skin: silence from 0.1 s after the click" \
        e2e_silent "$audio" "$(awk -v a="$at_click" 'BEGIN { print a + 0.1 }')" 1.0
    e2e_check "$skin: the row stays gone" e2e_file_is "$E2E_DATA/Ala.dat"
    e2e_stop_pid $pid

    check_notice "$skin" 0
done

# Starting in the tray needs a tray host; a display of its own without a
# window manager (trayer cannot take the tray under openbox here).
e2e_start_x --tray
check_notice "$(e2e_skins | head -1)" 1
