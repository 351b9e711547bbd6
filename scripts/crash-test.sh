#!/usr/bin/env bash
# The crash tests of the suite (SIGKILL around the saves of every data file of
# Kirimo; around Tailora's field typing and new-skin creation) for as many
# rounds each as one asks, against the staged build.
#   scripts/crash-test.sh [ROUNDS]     default 300; build first (scripts/kirimo.sh test)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ -x "$here/build/stage/Kirimo" ] || { echo "build first: bash scripts/kirimo.sh test" >&2; exit 2; }
rc=0
E2E_ROUNDS=${1:-300} bash "$here/tests/e2e/kirimo_crash_saves.sh" \
  "$here/build/stage" "$here" "$here/build/screenshots/crash_saves" || rc=1
E2E_ROUNDS=${1:-300} bash "$here/tests/e2e/tailora_crash_saves.sh" \
  "$here/build/stage" "$here" "$here/build/screenshots/tailora_crash_saves" || rc=1
exit $rc
