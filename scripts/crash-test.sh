#!/usr/bin/env bash
# The crash test of the suite (SIGKILL around the saves of every data file)
# for as many rounds as one asks, against the staged build.
#   scripts/crash-test.sh [ROUNDS]     default 300; build first (scripts/kirimo.sh test)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ -x "$here/build/stage/Kirimo" ] || { echo "build first: bash scripts/kirimo.sh test" >&2; exit 2; }
E2E_ROUNDS=${1:-300} exec bash "$here/tests/e2e/kirimo_crash_saves.sh" \
  "$here/build/stage" "$here" "$here/build/screenshots/crash_saves"
