# The bell on the desktop's notification server (dunst on a private session
# bus): an alarm that rings sends one urgent notification with the bell's
# lines; its "止める" stops the bell as a click does (the disk audio goes
# quiet, the bell window closes) and takes the notification away; a click on
# the bell withdraws it, and so does the end of Kirimo.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require_tools dunst dunstctl dbus-monitor dbus-send
e2e_start_x --openbox
e2e_start_bus
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"

# dunst with its menu program picking the action named in PICK.
mkdir -p "$XDG_CONFIG_HOME/dunst"
cat >"$XDG_CONFIG_HOME/dunst/dunstrc" <<CONF
[global]
    dmenu = $E2E_SOURCE/tests/e2e/dunst_pick.sh
CONF
PICK=止める dunst >"$E2E_TMP/dunst.log" 2>&1 &
e2e_own_pid $!
server_up()
{
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true'
}
e2e_wait_for "dunst on the bus" server_up
dbus-monitor --session "interface='org.freedesktop.Notifications'" >"$E2E_TMP/monitor.log" 2>&1 &
e2e_own_pid $!
e2e_settle 0.5

displayed() { dunstctl count displayed 2>/dev/null; }

# ring AUDIO: Kirimo started just before a one-time alarm at 12:00 with the
# memo "昼休み"; waits for the bell. Sets BELL and MAIN.
ring()
{
    e2e_write_data Ala.dat "一回　12:00　昼休み"
    rm -f "$1"
    e2e_launch --faketime '2001-05-23 11:59:57' --audio "$1" "$E2E_PROG/Kirimo"
    e2e_wait_window $E2E_PID
    e2e_settle 0.5
    e2e_main_window $E2E_PID
    MAIN=$E2E_WID
    e2e_wait_for "the bell" 'e2e_notice_window $E2E_PID $MAIN' 10
    BELL=$E2E_NOTICE
    e2e_wait_for "the first bell sound" "test -e '$1'" 5
}

# --- "止める" in the notification ----------------------------------------------
AUDIO="$E2E_TMP/bell1.raw"
ring "$AUDIO"
e2e_wait_for "the notification on the server" '[ "$(displayed)" = 1 ]' 5
e2e_shot bell-and-notification >/dev/null
e2e_check "Notify carried the bell's heading" grep -q '★一回　12:00　★' "$E2E_TMP/monitor.log"
e2e_check "Notify carried the memo" grep -q '"昼休み"' "$E2E_TMP/monitor.log"
e2e_check "Notify offered 止める" grep -q '"止める"' "$E2E_TMP/monitor.log"
e2e_check "Notify was urgent (critical)" grep -A1 '"urgency"' "$E2E_TMP/monitor.log" | grep -q 'byte 2'
e2e_settle 1
e2e_check "the bell sounds" e2e_audible "$AUDIO" 0.5 1
# What a user does: the notification's action menu, "止める".
dunstctl action 0
e2e_wait_for "ActionInvoked" 'grep -q "member=ActionInvoked" "$E2E_TMP/monitor.log"' 5
e2e_wait_hidden $E2E_PID $BELL
e2e_check "止める closed the bell window" bash -c "! xdotool search --onlyvisible --pid $E2E_PID 2>/dev/null | grep -qx $BELL"
e2e_check "止める stopped the sound (the audio output closes)" e2e_audio_closed "$AUDIO" 10
at=$(e2e_audio_seconds "$AUDIO")
e2e_check "silent from the stop on" e2e_silent "$AUDIO" "$(awk -v a="$at" 'BEGIN { print (a > 1.2 ? a - 1.2 : 0) }')" 1
e2e_check "the notification is gone" test "$(displayed)" = 0
e2e_check "Kirimo still runs" e2e_alive $E2E_PID
e2e_stop_pid $E2E_PID

# --- a click on the bell withdraws the notification ------------------------------
: >"$E2E_TMP/monitor.log"
AUDIO="$E2E_TMP/bell2.raw"
ring "$AUDIO"
e2e_wait_for "the notification on the server" '[ "$(displayed)" = 1 ]' 5
e2e_click $BELL 20 20
e2e_wait_hidden $E2E_PID $BELL
e2e_wait_for "the notification withdrawn" '[ "$(displayed)" = 0 ]' 5
e2e_check "withdrawn by CloseNotification" grep -q "member=CloseNotification" "$E2E_TMP/monitor.log"
e2e_stop_pid $E2E_PID

# --- Kirimo ending while the bell rings takes the notification with it -----------
AUDIO="$E2E_TMP/bell3.raw"
ring "$AUDIO"
e2e_wait_for "the notification on the server" '[ "$(displayed)" = 1 ]' 5
kill -TERM $E2E_PID
e2e_check "Kirimo ends" e2e_wait_exit $E2E_PID 10
e2e_wait_for "the notification withdrawn at the end" '[ "$(displayed)" = 0 ]' 5
