# The schedule book from outside: a staged folder started on a fixed date,
# the window sized by the skin, an entry and a memo typed and saved by the
# close button, the exact bytes on disk, and saves on SIGTERM.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x --tray
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"
MONTH="$E2E_DATA/2001年5月.dat"
MEMO="$E2E_DATA/2001年5月23日.dat"

e2e_kirimo_start --faketime '2001-05-23 11:59:57' --audio "$E2E_TMP/audio.raw"
e2e_shot start "$E2E_WID" >/dev/null

# The window is the background picture plus a 2-pixel strip.
read -r bw bh < <(e2e_picture_size "$E2E_PROG/skin/$SKIN/$(e2e_skin_line "$SKIN" 1)")
e2e_geometry $E2E_WID
e2e_check "window ${GW}x$GH is background ${bw}x$bh + 2" test "$GW x $GH" = "$((bw + 2)) x $((bh + 2))"
e2e_check "window centred on the screen (at $GX,$GY)" \
    test $((GX - (1280 - GW) / 2)) -ge -1 -a $((GX - (1280 - GW) / 2)) -le 1 -a $((GY - (1024 - GH) / 2)) -ge -1 -a $((GY - (1024 - GH) / 2)) -le 1

# Looking at a month writes nothing: it gets its file once typed into.
e2e_check "no month file before anything is typed" test ! -e "$MONTH"
e2e_check "no memo file for an empty memo" test ! -e "$MEMO"

# Today's row is selected: typing in the entry box and the memo box.
read -r ex ey < <(e2e_skin_pair "$SKIN" 2)
read -r mx my < <(e2e_skin_pair "$SKIN" 4)
e2e_click $E2E_WID $((ex + 6)) $((ey + 6))
e2e_paste $E2E_WID "会議 10時"
e2e_click $E2E_WID $((mx + 6)) $((my + 6))
e2e_paste $E2E_WID "持ち物"
e2e_key $E2E_WID Return
e2e_paste $E2E_WID "資料～"
e2e_shot typed "$E2E_WID" >/dev/null
e2e_kirimo_close "$SKIN"
e2e_check "Kirimo ended with status 0 (got $E2E_RC)" test "$E2E_RC" = 0

e2e_month_rows 2001 5 31 23 "23日 会議 10時"
e2e_check "month file bytes after the close button" e2e_file_is "$MONTH" "${E2E_ROWS[@]}"
e2e_check "memo file bytes after the close button" e2e_file_is "$MEMO" "持ち物" "資料～"

# A start and a close without edits give the same bytes back. Today has an
# entry now: the start-up notice comes up, sized by its picture, plays its
# tune and closes on a click.
cp "$MONTH" "$E2E_TMP/month.before"
cp "$MEMO" "$E2E_TMP/memo.before"
e2e_kirimo_start --faketime '2001-05-23 18:00:00' --audio "$E2E_TMP/notice.raw"
e2e_wait_for "the start-up notice" "e2e_notice_window $E2E_PID $E2E_WID"
e2e_shot notice "$E2E_NOTICE" >/dev/null
read -r nw nh < <(e2e_picture_size "$(e2e_skin_picture "$SKIN" 14)")
e2e_geometry "$E2E_NOTICE"
e2e_check "notice window ${GW}x$GH is its picture ${nw}x$nh + 2" test "$GW x $GH" = "$((nw + 2)) x $((nh + 2))"
e2e_audio_wait "$E2E_TMP/notice.raw" 2
e2e_check "the notice tune is heard" e2e_audible "$E2E_TMP/notice.raw" 0 2
e2e_dismiss_notice $E2E_PID $E2E_WID
e2e_shot reloaded "$E2E_WID" >/dev/null
e2e_kirimo_close "$SKIN"
e2e_check "month file unchanged by start and close" cmp "$E2E_TMP/month.before" "$MONTH"
e2e_check "memo file unchanged by start and close" cmp "$E2E_TMP/memo.before" "$MEMO"

# Typed text reaches the disk without a day switch or the close button: a
# TERM right after typing still saves it.
e2e_kirimo_start --faketime '2001-05-23 18:00:00'
e2e_dismiss_notice $E2E_PID $E2E_WID
e2e_click $E2E_WID $((mx + 6)) $((my + 6))
e2e_key $E2E_WID ctrl+End Return
e2e_paste $E2E_WID "追記"
kill -TERM $E2E_PID
e2e_wait_exit $E2E_PID || e2e_fail "Kirimo did not end on SIGTERM"
e2e_check "memo saved on SIGTERM" e2e_file_is "$MEMO" "持ち物" "資料～" "追記"
e2e_check "month file kept on SIGTERM" e2e_file_is "$MONTH" "${E2E_ROWS[@]}"

# A crash loses nothing typed more than a moment ago: edits are written about
# two seconds after the last keystroke, with no other event needed.
e2e_kirimo_start --faketime '2001-05-23 18:00:00'
e2e_dismiss_notice $E2E_PID $E2E_WID
e2e_click $E2E_WID $((ex + 6)) $((ey + 6))
e2e_key $E2E_WID ctrl+End
e2e_type $E2E_WID "!"
e2e_month_rows 2001 5 31 23 "23日 会議 10時!"
e2e_wait_for "the entry written after typing" 'e2e_file_is "$MONTH" "${E2E_ROWS[@]}" 2>/dev/null' 5
kill -KILL $E2E_PID
e2e_wait_exit $E2E_PID
e2e_check "the entry written shortly after typing stays after a kill" e2e_file_is "$MONTH" "${E2E_ROWS[@]}"
