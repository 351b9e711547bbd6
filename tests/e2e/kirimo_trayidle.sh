# The tray watch costs nothing at idle: Kirimo's wakeups over a quiet
# stretch with no tray, with a tray (classic, then in a second start the
# D-Bus one) and after the tray went away, against those without one.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_python_dbus
SNI="$E2E_PY $E2E_SOURCE/tests/e2e/sni_host.py"
IDLE=${TRAYIDLE_SECONDS:-20}
e2e_start_x
e2e_start_bus
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"
e2e_kirimo_start
e2e_settle 2

# What Kirimo does without a tray (its clock ticks once a second) is the
# measure: a tray that comes or goes adds at most half a wakeup a second to
# it. The share of a core is logged as the figure; it is not checked, since
# it grows with whatever else the machine runs.
BASE=""
idle() # WHAT
{
    local pct rate
    read -r pct rate < <(e2e_idle_figures $E2E_PID "$IDLE")
    e2e_log "idle, $1: $pct % of a core, $rate wakeups a second over ${IDLE}s"
    if [ -z "$BASE" ]; then
        BASE=$rate
        return
    fi
    e2e_check "idle, $1: $rate wakeups a second, at most half one more than the $BASE without a tray" \
        awk -v r="$rate" -v b="$BASE" 'BEGIN { exit !(r <= b + 0.5) }'
}

idle "no tray"
e2e_start_trayer
e2e_tray_icon $E2E_PID
e2e_settle 1
idle "classic tray"
e2e_stop_pid $E2E_TRAYER_PID
e2e_settle 1
idle "classic tray gone"
# Qt keeps the kind of tray it chose first: the D-Bus one in a new start.
e2e_stop_pid $E2E_PID
e2e_kirimo_start
e2e_settle 2
$SNI serve >>"$E2E_TMP/sni.log" 2>&1 &
SNIPID=$!
e2e_own_pid $SNIPID
e2e_wait_for "Kirimo's item" '[ -n "$($SNI items 2>/dev/null)" ]' 5
e2e_settle 1
idle "D-Bus tray"
e2e_stop_pid $SNIPID
e2e_settle 1
idle "D-Bus tray gone"
