# The tray watch costs nothing at idle: Kirimo's processor time over a quiet
# stretch with no tray, with a tray (classic and D-Bus), and after the tray
# went away, each within 0.1 % of a core.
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

idle() # WHAT
{
    local pct
    pct=$(e2e_idle_pct $E2E_PID "$IDLE")
    e2e_log "idle, $1: $pct % of a core over ${IDLE}s"
    e2e_check "idle, $1: $pct % of a core, at most 0.1 %" awk -v p="$pct" 'BEGIN { exit !(p <= 0.1) }'
}

idle "no tray"
e2e_start_trayer
e2e_tray_icon $E2E_PID
e2e_settle 1
idle "classic tray"
e2e_stop_pid $E2E_TRAYER_PID
e2e_settle 1
idle "classic tray gone"
$SNI serve >>"$E2E_TMP/sni.log" 2>&1 &
SNIPID=$!
e2e_own_pid $SNIPID
e2e_wait_for "Kirimo's item" '[ -n "$($SNI items 2>/dev/null)" ]' 5
e2e_settle 1
idle "D-Bus tray"
e2e_stop_pid $SNIPID
e2e_settle 1
idle "D-Bus tray gone"
