# The launcher's busy feedback (X11 start-up notification) ends for every
# start: a start that shows the window, a start into the tray (no window
# maps) and a later start handed to the running Kirimo, which comes forward
# with that start's name and time and asks for the focus. A stand-in
# launcher (launcher.py) begins each start and hears what Kirimo sends;
# Tailora, one window per start, is ended by Qt when that window maps.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
LAUNCHER="/usr/bin/python3 $E2E_SOURCE/tests/e2e/launcher.py"
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || e2e_fail "python3-xlib is missing (the set-up script installs it)"
e2e_start_x --openbox --tray
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"

HEARD="$E2E_TMP/startup-messages"
$LAUNCHER listen "$HEARD" 2>>"$E2E_TMP/launcher.log" &
e2e_own_pid $!
e2e_wait_for "the stand-in launcher" 'grep -q "^ready " "$HEARD" 2>/dev/null'
MASK=$(awk '/^ready / { print $2 }' "$HEARD")

# removes ID [WID]: how many times the start ID was ended (by the client of
# window WID only: openbox ends a start too when a window of its class maps).
removes()
{
    local id=$1 wid=${2:-} sender msg n=0
    while read -r sender msg; do
        [ "$msg" = "remove: ID=$id" ] || continue
        [ -z "$wid" ] || [ $((sender & ~MASK)) = $((wid & ~MASK)) ] && n=$((n + 1))
    done <"$HEARD"
    echo $n
}
ended() { [ "$(removes "$@")" -ge 1 ]; }

# start_with NAME [ARGS...]: begins a start as a launcher does and runs the
# staged Kirimo under it. Sets ID.
start_with()
{
    ID=$($LAUNCHER new "$1") || e2e_fail "the stand-in launcher gave no start ID"
    shift
    DESKTOP_STARTUP_ID=$ID e2e_launch "$E2E_PROG/Kirimo" "$@"
}

# --- a start that shows the window -----------------------------------------
start_with Kirimo
FIRST=$E2E_PID SHOWN=$ID
e2e_wait_window $FIRST
e2e_settle 0.5
e2e_main_window $FIRST || e2e_fail "no main window"
MAIN=$E2E_WID
e2e_wait_for "the end of the start that showed the window, by Kirimo" "ended $SHOWN $MAIN" 5
e2e_tray_icon $FIRST

# --- a later start while the window lives in the tray -------------------------
e2e_click_button $MAIN "$SKIN" 16 0
e2e_wait_hidden $FIRST $MAIN
start_with Kirimo
SECOND=$E2E_PID LATER=$ID
e2e_check "the later start ends at once" e2e_wait_exit $SECOND 10
e2e_wait_for "the window back for the later start" "e2e_main_window $FIRST" 5
MAIN=$E2E_WID
e2e_wait_for "the end of the later start, by the running Kirimo" "ended $LATER $MAIN" 5
e2e_check "the raised window carries the later start's ID" \
    sh -c "xprop -id $MAIN _NET_STARTUP_ID | grep -qF '\"$LATER\"'"
# The time in the ID is the user's click: the window manager gives the focus.
e2e_wait_for "the raised window active" \
    "xprop -root _NET_ACTIVE_WINDOW | grep -q \"# $(printf '0x%x' $MAIN)\$\"" 5
# Brought forward through the topmost band, which gives it a new native
# window: still no taskbar button while the tray holds its icon.
e2e_check "the raised window skips the taskbar" \
    sh -c "xprop -id $MAIN _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
e2e_shot raised-for-later-start >/dev/null

# A later start while the window is shown: forward again, and ended.
start_with Kirimo
e2e_check "the second later start ends at once" e2e_wait_exit $E2E_PID 10
e2e_wait_for "the end of the second later start, by the running Kirimo" "ended $ID $MAIN" 5
e2e_check "still shown" e2e_main_window $FIRST
e2e_settle 1
e2e_check "Kirimo ended each start once (${SHOWN}: $(removes "$SHOWN" $MAIN), ${LATER}: $(removes "$LATER" $MAIN))" \
    test "$(removes "$SHOWN" $MAIN) $(removes "$LATER" $MAIN)" = "1 1"
e2e_stop_pid $FIRST

# --- a start into the tray: no window maps --------------------------------------
e2e_write_settings ピッ.wav "$SKIN" 1
start_with Kirimo
TRAY=$E2E_PID
e2e_wait_for "the end of the start into the tray" "ended $ID" 5
e2e_log "heard: $(tail -1 "$HEARD")"
e2e_tray_icon $TRAY
e2e_check "started in the tray: no window shown but the icon" \
    test "$(e2e_windows $TRAY | grep -vxc "$E2E_ICON")" = 0
e2e_shot tray-start >/dev/null
e2e_settle 1
e2e_check "the start into the tray ended once, by Kirimo ($(removes "$ID") times)" \
    test "$(removes "$ID") $(removes "$ID" "$E2E_ICON")" = "1 1"
e2e_stop_pid $TRAY

# --- Tailora: one window per start, ended by Qt as that window maps ---------------
e2e_need_program Tailora
ID=$($LAUNCHER new Tailora) || e2e_fail "the stand-in launcher gave no start ID"
DESKTOP_STARTUP_ID=$ID e2e_launch "$E2E_PROG/Tailora"
e2e_wait_window $E2E_PID 30
e2e_main_window $E2E_PID || e2e_fail "no Tailora window"
# Qt sends it from the root window.
ROOT=$(xwininfo -root | awk '/Window id:/ { print $4 }')
e2e_wait_for "the end of Tailora's start, by Qt in Tailora" "ended $ID $ROOT" 5
