#!/usr/bin/env bash
# Set-up, build and start Kirimo, run the whole test suite, or build the package.
#   scripts/kirimo.sh run      install what is missing, build, stage build/stage/, start Kirimo
#   scripts/kirimo.sh test     install what is missing, build, run every test through CTest,
#                              then every fuzz target for 20 s
#   scripts/kirimo.sh package  install what is missing, build, make build/kirimo_<version>_<arch>.deb
#   scripts/kirimo.sh format   lay out every C and C++ source as .clang-format says
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"
mode=${1:-run}

packages=(
  # build
  cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libsdl2-mixer-dev libicu-dev libbenchmark-dev libxcb1-dev
  libarchive-dev
  # package (dpkg-shlibdeps, and file to find the programs for it)
  dpkg-dev file
  # run
  qt6-image-formats-plugins fonts-ipafont-gothic timgm6mb-soundfont xdg-utils qt6-wayland
  # test
  xvfb xauth xdotool trayer openbox imagemagick faketime sox x11-utils
  dbus-daemon python3-dbus python3-gi desktop-file-utils lintian appstream
  dunst libnotify-bin xfce4-panel weston
  # an independent list of Japanese public holidays to check ours against
  python3-holidays
  # source layout
  clang-format
  # fuzzing (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
  clang libclang-rt-14-dev
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# KIRIMO_WARNINGS_AS_ERRORS=ON in the environment makes a compiler warning
# stop the build (CI sets it).
build_all() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    ${KIRIMO_WARNINGS_AS_ERRORS:+-DKIRIMO_WARNINGS_AS_ERRORS="$KIRIMO_WARNINGS_AS_ERRORS"}
  cmake --build "$build" --parallel
}

install_missing
if [ "$mode" = format ]; then
  cd "$here"
  git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format -i
  exit 0
fi
build_all

case "$mode" in
  run)
    if [ -x "$build/stage/Kirimo" ]; then
      exec "$build/stage/Kirimo"
    fi
    echo "The program folder is staged at $build/stage/ (Kirimo itself is not built yet)."
    ;;
  test)
    # Unit and widget tests once; an end-to-end test that fails is run once
    # more before it counts, since it drives a real X server, window manager
    # and sound output against the wall clock, where a loaded machine can
    # lose a synthetic key or stretch a timing (its first run's output stays
    # in the log).
    (cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -LE '^e2e$' &&
      ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -L '^e2e$' --repeat until-pass:2)
    # Every reader under the fuzzer for a short, fixed time; scripts/fuzz.sh
    # runs them for longer.
    bash "$here/scripts/fuzz.sh" 20
    ;;
  package)
    cd "$build"
    cpack -G DEB
    ;;
  *)
    echo "usage: $0 run|test|package|format" >&2
    exit 2
    ;;
esac
