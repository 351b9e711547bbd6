# Quitting is quick and loses nothing: from the release of the close button
# (or of "終了" in the tray menu) to the end of the process, with what was
# typed saved; also while a sound plays, and while the sound device hangs
# (a disk output that is a FIFO nobody reads: opening it never returns).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x --tray
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"
BOUND_MS=${QUIT_BOUND_MS:-500}

# quit_after_release WID X Y WHAT: presses at X,Y of WID, releases, and
# times the release to the end of the process; checks the bound.
quit_after_release()
{
    local t0 t1 ms
    xdotool mousemove --window "$1" "$2" "$3" mousedown 1
    sleep 0.1
    t0=$(date +%s%N)
    xdotool mouseup 1
    while e2e_alive $E2E_PID; do
        [ $(($(date +%s%N) - t0)) -lt 5000000000 ] || break
        sleep 0.002
    done
    t1=$(date +%s%N)
    ms=$(((t1 - t0) / 1000000))
    e2e_log "$4: the process ended $ms ms after the release"
    e2e_check "$4: ended within $BOUND_MS ms ($ms ms)" test "$ms" -le "$BOUND_MS"
    e2e_wait_exit $E2E_PID 5 || e2e_stop_pid $E2E_PID
}

close_button()
{
    local x y
    read -r x y < <(e2e_button_centre "$SKIN" 17 2)
    e2e_main_window $E2E_PID
    quit_after_release $E2E_WID "$x" "$y" "$1"
}

# type_entry_and_memo TEXT: into today's entry and memo.
type_entry_and_memo()
{
    local ex ey mx my
    read -r ex ey < <(e2e_skin_pair "$SKIN" 2)
    read -r mx my < <(e2e_skin_pair "$SKIN" 4)
    e2e_click $E2E_WID $((ex + 6)) $((ey + 6))
    e2e_type $E2E_WID "$1"
    e2e_click $E2E_WID $((mx + 6)) $((my + 6))
    e2e_type $E2E_WID "memo $1"
}

# saved ENTRY MEMO: today's row and memo file.
saved()
{
    e2e_month_rows 2001 5 31 23 "23日 $1"
    e2e_file_is "$E2E_DATA/2001年5月.dat" "${E2E_ROWS[@]}" &&
        e2e_file_is "$E2E_DATA/2001年5月23日.dat" "$2"
}

# The close button, just after typing.
e2e_kirimo_start --faketime '2001-05-23 10:00:00'
type_entry_and_memo "quit1"
close_button "close button"
e2e_check "close button: entry and memo saved" saved quit1 "memo quit1"

# While the start-up notice plays its tune.
e2e_month_rows 2001 5 31 23 "23日 歯医者"
e2e_write_data 2001年5月.dat "${E2E_ROWS[@]}"
rm -f "$E2E_DATA/2001年5月23日.dat"
e2e_kirimo_start --faketime '2001-05-23 10:00:00' --audio "$E2E_TMP/audio.raw"
e2e_wait_for "the notice's tune" '[ "$(stat -c %s "$E2E_TMP/audio.raw" 2>/dev/null || echo 0)" -gt 100000 ]'
close_button "while the tune plays"

# While the sound device hangs: the notice's tune never gets to play.
mkfifo "$E2E_TMP/stuck.raw"
e2e_kirimo_start --faketime '2001-05-23 10:00:00' --audio "$E2E_TMP/stuck.raw"
e2e_dismiss_notice $E2E_PID $E2E_WID
type_entry_and_memo "quit3"
close_button "while the sound device hangs"
e2e_check "sound device hanging: entry and memo saved" saved "quit3歯医者" "memo quit3"

# "終了" in the tray menu, the window hidden.
rm -f "$E2E_DATA/2001年5月.dat" "$E2E_DATA/2001年5月23日.dat"
e2e_kirimo_start --faketime '2001-05-23 10:00:00'
type_entry_and_memo "quit4"
e2e_tray_icon $E2E_PID
e2e_click_button $E2E_WID "$SKIN" 16 0
e2e_wait_hidden $E2E_PID $E2E_WID
e2e_tray_menu $E2E_PID
e2e_geometry "$E2E_MENU"
# "終了" is the menu's last item.
quit_after_release "$E2E_MENU" $((GW / 2)) $((GH - 12)) "終了 in the tray menu"
e2e_check "tray menu: entry and memo saved" saved quit4 "memo quit4"
