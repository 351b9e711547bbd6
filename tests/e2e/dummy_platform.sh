# Kirimo and Tailora built on the dummy platform (-DKIRIMO_PLATFORM=dummy,
# what a port to another system starts from): each starts from a staged
# program folder, maps its main window and ends on SIGTERM. .ci/run runs it
# against the stage of that build; screenshots of both windows are kept.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x
e2e_stage

for prog in Kirimo Tailora; do
    e2e_need_program $prog
    e2e_launch "$E2E_PROG/$prog"
    e2e_wait_window $E2E_PID
    e2e_wait_for "$prog's main window" 'e2e_main_window $E2E_PID'
    e2e_shot "$prog" $E2E_WID >/dev/null
    kill -TERM $E2E_PID
    e2e_wait_exit $E2E_PID 10 || e2e_fail "$prog did not end on SIGTERM"
    e2e_log "ok: $prog mapped its window and ended on SIGTERM"
done
