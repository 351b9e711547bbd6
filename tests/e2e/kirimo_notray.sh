# Without a tray host the window must never become unreachable: with
# start-minimised set it starts minimised on the taskbar (iconified, not
# withdrawn) and a message says once where it went; brought back from there,
# it moves by its background, and the minimise button iconifies it again.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x --openbox
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN" 1

e2e_launch --faketime '2001-05-23 11:59:57' "$E2E_PROG/Kirimo"
# The message is the window that shows; the main window is iconified.
e2e_wait_window $E2E_PID
TOLD=$E2E_WID
e2e_settle 1
MAIN=$(e2e_iconic_window $E2E_PID)
e2e_check "started without a tray: minimised on the taskbar" test -n "$MAIN"
e2e_shot start-told >/dev/null
e2e_key $TOLD Return
e2e_wait_hidden $E2E_PID $TOLD
[ -n "$MAIN" ] || e2e_fail "no main window to bring back"
# What a taskbar button does.
xdotool windowactivate --sync $MAIN 2>/dev/null
e2e_wait_for "the window back from the taskbar" 'e2e_visible $E2E_PID $MAIN'
e2e_shot start >/dev/null
# With a window manager the move goes through it.
e2e_check_drag $E2E_PID "$SKIN"
e2e_click_button $E2E_WID "$SKIN" 16 0
e2e_wait_for "the window to leave its normal state" '[ "$(e2e_wm_state $E2E_WID)" != Normal ]' 5
state=$(e2e_wm_state $E2E_WID)
e2e_check "minimised without a tray: iconified, not withdrawn (state $state)" test "$state" = Iconic
e2e_check "told only once: no second message" test -z "$(e2e_windows $E2E_PID)"
e2e_check "still running" e2e_alive $E2E_PID
# The settings file is only read, never rewritten at start-up.
e2e_check "settings untouched" e2e_file_is "$E2E_DATA/Yomelo.ini" ピッ.wav "$SKIN\\" 1 0 0
