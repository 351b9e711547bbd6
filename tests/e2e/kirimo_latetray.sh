# A tray that comes after Kirimo and goes again, as at a login where the
# panel starts last, and when a panel is restarted: the classic tray (trayer)
# and the D-Bus one (a stand-in watcher and host, sni_host.py). The icon
# comes within 2 s of the host; while no tray exists the minimise button
# leaves a taskbar entry and the window comes back; a tray start without any
# tray shows the window minimised instead of nothing.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_python_dbus
SNI="$E2E_PY $E2E_SOURCE/tests/e2e/sni_host.py"
e2e_start_x --openbox
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"

# skips_taskbar WID: the window carries _NET_WM_STATE_SKIP_TASKBAR.
skips_taskbar() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
has_taskbar_button() { ! skips_taskbar "$1"; }

# told_once PID MAIN: the message saying where the window went is shown (a
# window of Kirimo beside the main window, outside the tray); it is closed
# with Return, as a user would. Sets TOLD to its text's window.
told_once()
{
    local w GX GY GW GH
    for w in $(e2e_windows "$1"); do
        [ "$w" = "$2" ] && continue
        e2e_geometry "$w"
        [ "$GY" -lt 24 ] && [ "$GX" -ge 1180 ] && continue # the tray icon
        TOLD=$w
        return 0
    done
    return 1
}
dismiss_told()
{
    e2e_wait_for "the message where the window went" "told_once $1 $2" 5
    e2e_shot "$3" "$TOLD" >/dev/null
    e2e_key "$TOLD" Return
    e2e_wait_hidden "$1" "$TOLD"
}

# seconds since T (date +%s.%N)
since() { awk -v t="$1" -v n="$(date +%s.%N)" 'BEGIN { printf "%.2f\n", n - t }'; }

# --- the classic tray ---------------------------------------------------------
e2e_kirimo_start
MAIN=$E2E_WID
e2e_settle 1
e2e_check "no tray yet: the window has a taskbar button" has_taskbar_button $MAIN
t=$(date +%s.%N)
e2e_start_trayer
e2e_tray_icon $E2E_PID
took=$(since "$t")
e2e_log "classic icon after ${took}s"
e2e_check "the icon of a tray started after Kirimo came within 2 s (${took}s)" awk -v t="$took" 'BEGIN { exit !(t <= 2) }'
e2e_check "with a tray the window has no taskbar button" skips_taskbar $MAIN
e2e_shot classic-late-icon >/dev/null

# The tray goes: the minimise button leaves the window on the taskbar.
e2e_stop_pid $E2E_TRAYER_PID
e2e_settle 1
e2e_check "tray gone: the window has a taskbar button again" has_taskbar_button $MAIN
e2e_click_button $MAIN "$SKIN" 16 0
e2e_settle 1
state=$(e2e_wm_state $MAIN)
e2e_check "minimised without a tray: iconified, not withdrawn (state $state)" test "$state" = Iconic
e2e_shot classic-gone-minimised >/dev/null
dismiss_told $E2E_PID $MAIN classic-told
xdotool windowactivate --sync $MAIN 2>/dev/null || xdotool windowmap $MAIN
e2e_settle 0.5
e2e_check "the window comes back from the taskbar" test "$(e2e_wm_state $MAIN)" = Normal

# The tray restarted: the icon is back.
t=$(date +%s.%N)
e2e_start_trayer
e2e_tray_icon $E2E_PID
took=$(since "$t")
e2e_check "the icon came back with the restarted tray within 2 s (${took}s)" awk -v t="$took" 'BEGIN { exit !(t <= 2) }'
e2e_click_button $MAIN "$SKIN" 16 0
e2e_wait_hidden $E2E_PID $MAIN
e2e_dblclick "$E2E_ICON" 4 4
e2e_wait_for "the window back from the restarted tray" "e2e_main_window $E2E_PID"
MAIN=$E2E_WID
e2e_stop_pid $E2E_PID
e2e_stop_pid $E2E_TRAYER_PID

# --- the D-Bus tray ---------------------------------------------------------
e2e_start_bus
e2e_kirimo_start
MAIN=$E2E_WID
e2e_settle 1
t=$(date +%s.%N)
$SNI serve >>"$E2E_TMP/sni.log" 2>&1 &
SNIPID=$!
e2e_own_pid $SNIPID
e2e_wait_for "Kirimo's item on the late watcher" '[ -n "$($SNI items 2>/dev/null)" ]' 5
took=$(since "$t")
e2e_log "D-Bus item after ${took}s"
e2e_check "the item came within 2 s of the watcher (${took}s)" awk -v t="$took" 'BEGIN { exit !(t <= 2) }'
ITEM=$($SNI items | head -1)
e2e_check "the item is Kirimo's" test "$($SNI prop "$ITEM" Id)" = Kirimo
e2e_click_button $MAIN "$SKIN" 16 0
e2e_wait_hidden $E2E_PID $MAIN

# The panel is killed while the window lives in it: the window comes to the
# taskbar, minimised, and Kirimo says once where it went.
kill -KILL $SNIPID
wait $SNIPID 2>/dev/null
e2e_wait_for "the window on the taskbar" 'test "$(e2e_wm_state $MAIN)" = Iconic' 5
e2e_check "tray gone: the window has a taskbar button" has_taskbar_button $MAIN
e2e_shot dbus-gone >/dev/null
dismiss_told $E2E_PID $MAIN dbus-told

t=$(date +%s.%N)
$SNI serve >>"$E2E_TMP/sni.log" 2>&1 &
SNIPID=$!
e2e_own_pid $SNIPID
e2e_wait_for "Kirimo's item on the restarted watcher" '[ -n "$($SNI items 2>/dev/null)" ]' 5
took=$(since "$t")
e2e_check "the item came back within 2 s (${took}s)" awk -v t="$took" 'BEGIN { exit !(t <= 2) }'
ITEM=$($SNI items | head -1)
e2e_wait_hidden $E2E_PID $MAIN
$SNI activate "$ITEM" || e2e_fail "Activate failed"
e2e_wait_for "the window back after Activate" "e2e_main_window $E2E_PID"
e2e_shot dbus-back "$E2E_WID" >/dev/null
e2e_stop_pid $E2E_PID
e2e_stop_pid $SNIPID

# --- a start in the tray without any tray ---------------------------------------
e2e_write_settings ピッ.wav "$SKIN" 1
e2e_launch "$E2E_PROG/Kirimo"
# The first window to show is the message; the main window is iconified.
e2e_wait_window $E2E_PID
e2e_settle 1
MAIN=$(e2e_iconic_window $E2E_PID)
e2e_check "started for the tray without one: the window is minimised on the taskbar" test -n "$MAIN"
e2e_shot notray-start >/dev/null
e2e_check "it says where the window went" told_once $E2E_PID "$MAIN"
