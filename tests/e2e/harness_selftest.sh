# The harness itself, on the bare baseline program: display, tray host,
# staging, window search, geometry, screenshots, clean-up.
# Extra argument: the bare program.
source "$(dirname "$0")/lib.sh"
BARE=$4
e2e_init "$@"
e2e_start_x --tray

# The staged folder's path holds a blank and Japanese characters.
mkdir -p "$E2E_TMP/stage"
cp "$BARE" "$E2E_TMP/stage/"
E2E_STAGE="$E2E_TMP/stage" e2e_stage
e2e_check "program folder path with blank and Japanese" \
    bash -c '[[ "$1" == *" "* && "$1" == *フォルダ* && -x "$1/bare_window" ]]' _ "$E2E_PROG"

e2e_launch --faketime '2001-05-23 11:59:57' --audio "$E2E_TMP/out.raw" "$E2E_PROG/bare_window"
e2e_wait_window $E2E_PID
e2e_geometry $E2E_WID
e2e_check "bare window is 302 x 202 (got $GW x $GH)" test "$GW x $GH" = "302 x 202"
shot=$(e2e_shot bare_window $E2E_WID)
e2e_check "window screenshot is 302 x 202" test "$(e2e_picture_size "$shot")" = "302 202"
e2e_shot screen >/dev/null

# The tray host's panel is up and lies at the top right.
e2e_geometry $E2E_TRAY_WID
e2e_check "tray host at the top right ($GX,$GY ${GW}x$GH)" test $((GX + GW)) -eq 1280 -a "$GY" -eq 0

# The fake clock reaches the program and runs on from where it started.
e2e_check "faketime reaches the program" \
    grep -q '^FAKETIME=@2001-05-23 11:59:57$' <(tr '\0' '\n' </proc/$E2E_PID/environ)
# One process reads the clock twice, with the settings the program gets: a
# clock shared by several processes (date, sleep, date) is not what the
# program relies on, and libfaketime restarts it in a later child now and then.
faked=$(LD_PRELOAD=$(e2e_faketime_lib) FAKETIME='@2001-05-23 11:59:57' FAKETIME_DONT_RESET=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 \
    perl -e 'print time, "\n"; select(undef, undef, undef, 1.1); print time, "\n"')
start=$(date -d '2001-05-23 11:59:57' +%s)
e2e_check "fake clock starts at the given time and runs on ($faked)" \
    test "$(echo "$faked" | head -1)" -ge "$start" -a "$(echo "$faked" | tail -1)" -gt "$(echo "$faked" | head -1)"

# Code page 932 helpers: known bytes of a short text.
e2e_check "CP932 bytes with CR LF" \
    test "$(e2e_cp932 '5日 予定' | od -An -tx1 | tr -d ' \n')" = "3593fa20975c92e80d0a"

# The audio level helper on a made tone and on silence.
sox -n -r 44100 -e signed -b 16 -c 2 -t raw "$E2E_TMP/tone.raw" synth 1 sine 440 vol 0.5 \
    pad 0 1 >/dev/null 2>&1
e2e_check "a tone is audible" e2e_audible "$E2E_TMP/tone.raw" 0.2 0.5
e2e_check "the padding is silent" e2e_silent "$E2E_TMP/tone.raw" 1.2 0.5

# Ending by process id: nothing of ours survives the clean-up of a sub-run.
kill $E2E_PID
e2e_check "program ends on TERM" e2e_wait_exit $E2E_PID 5
