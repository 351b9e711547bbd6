# Sourced by the benchmarks that start Kirimo from outside: the end-to-end
# test library, quiet, and bench_stage.

source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/lib.sh"
E2E_QUIET=1

# bench_stage BUILD_DIR NAME [e2e_start_x OPTION...]: a private X display
# and a staged copy of BUILD_DIR/stage (E2E_PROG, E2E_DATA) with Kirimo in
# it; screenshots under BUILD_DIR/screenshots/NAME.
bench_stage()
{
    local build=$1 name=$2
    shift 2
    e2e_init "$build/stage" "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)" "$build/screenshots/$name"
    [ -x "$build/stage/Kirimo" ] || e2e_fail "no $build/stage/Kirimo: build and stage Kirimo first"
    e2e_start_x "$@"
    e2e_stage
    e2e_need_program Kirimo
}
