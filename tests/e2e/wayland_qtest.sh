# A Qt Test program run on the Wayland platform under weston (in Xvfb, so
# that the compositor has a keyboard and gives the focus as a desktop does).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
TEST_PROGRAM=$4
e2e_start_x
e2e_start_weston
QT_QPA_PLATFORM=wayland "$TEST_PROGRAM" >"$E2E_TMP/qtest.log" 2>&1
status=$?
cat "$E2E_TMP/qtest.log" >&2
e2e_check "$(basename "$TEST_PROGRAM") passed on Wayland" test $status = 0
