# Without a tray host the window must never become unreachable: it starts
# visible although start-minimised is set, and the minimise button leaves it
# iconified (for the window manager's task list), not withdrawn.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x --openbox
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN" 1

e2e_kirimo_start --faketime '2001-05-23 11:59:57'
e2e_check "visible at start without a tray" e2e_visible $E2E_PID $E2E_WID
e2e_shot start >/dev/null
# With a window manager the move goes through it.
e2e_check_drag $E2E_PID "$SKIN"
e2e_click_button $E2E_WID "$SKIN" 16 0
e2e_wait_for "the window to leave its normal state" '[ "$(e2e_wm_state $E2E_WID)" != Normal ]' 5
state=$(e2e_wm_state $E2E_WID)
e2e_check "minimised without a tray: iconified, not withdrawn (state $state)" test "$state" = Iconic
e2e_check "still running" e2e_alive $E2E_PID
# The settings file is only read, never rewritten at start-up.
e2e_check "settings untouched" e2e_file_is "$E2E_DATA/Yomelo.ini" ピッ.wav "$SKIN\\" 1 0 0
