# Kirimo's messages are seen: without a window manager a message given
# during start-up (a skin that cannot be used) stands above the main window,
# which is shown after it, and above a window opened later; it is in
# Japanese, a failed write gives the system's reason on a second line, and
# two messages share one window.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require_tools xwininfo
e2e_start_x
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
# A skin that is not installed: its message comes while start-up runs.
e2e_write_settings ピッ.wav "ない"
# A month file that cannot be written once something is typed: a folder
# stands in its place (which binds root too).
mkdir "$E2E_DATA/2001年5月.dat"
e2e_kirimo_start --faketime '2001-05-23 10:00:00'
MAIN=$E2E_WID
e2e_wait_for "the message" "e2e_notice_window $E2E_PID $MAIN"
BOX=$E2E_NOTICE
e2e_settle 0.5
e2e_shot message-alone >/dev/null
e2e_check "the message stands above the main window" e2e_top_mapped "$BOX"

# The entry has the keyboard; its save, shortly after the keystroke, fails
# and its message joins the first.
e2e_type $MAIN "x"
e2e_wait_for "the month file's message" 'grep -q "2001年5月.dat」を保存できませんでした。$" "$E2E_LOG"'
e2e_settle 0.5
e2e_shot message >/dev/null
e2e_check "both messages above the main window" e2e_top_mapped "$BOX"
e2e_check "one message window for both messages" test "$(e2e_windows $E2E_PID | wc -l)" = 2

# What it says (the program also writes its messages to its error output).
e2e_check "the month file's message in Japanese, the reason on the next line" \
    grep -A1 -q "「.*2001年5月.dat」を保存できませんでした。$" "$E2E_LOG"
reason=$(grep -A1 "2001年5月.dat」を保存できませんでした。$" "$E2E_LOG" | sed -n 2p)
e2e_check "the system's reason is given ($reason)" test -n "$reason"
e2e_check "the skin's message names both skins" \
    grep -q "スキン「ない」を使えないため、スキン「$SKIN」で表示しています。" "$E2E_LOG"

# A window opened later (the calendar, by the month number) stays under it.
# The message is moved off the month number first.
xdotool windowmove "$BOX" 0 0
e2e_settle 0.3
read -r MX MY < <(e2e_skin_pair "$SKIN" 6)
e2e_click $MAIN $((MX + 8)) $((MY + 20))
e2e_wait_for "the calendar" '[ "$(e2e_windows $E2E_PID | wc -l)" -ge 3 ]'
e2e_settle 0.5
e2e_shot calendar-and-message >/dev/null
e2e_check "the message stays above the calendar" e2e_top_mapped "$BOX"

# Dismissed, it is gone; Kirimo runs on.
e2e_key "$BOX" Return
e2e_wait_hidden $E2E_PID "$BOX"
e2e_check "Kirimo runs on" e2e_alive $E2E_PID
