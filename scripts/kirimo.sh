#!/usr/bin/env bash
# Set-up, build and start Kirimo, run the whole test suite, or build the package.
#   scripts/kirimo.sh run      install what is missing, build, stage build/stage/, start Kirimo
#   scripts/kirimo.sh test     install what is missing, build, run every test through CTest,
#                              then every fuzz target for 20 s
#   scripts/kirimo.sh package  install what is missing, build, make build/kirimo_<version>_<arch>.deb
#   scripts/kirimo.sh format   lay out every C and C++ source as .clang-format says
#                              (format --check: change nothing, fail where the layout differs)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"
mode=${1:-run}

usage() { echo "usage: $0 run|test|package|format [--check]" >&2; }

# A mistyped mode installs and builds nothing.
case "$mode" in
  run | test | package | format) ;;
  *)
    usage
    exit 2
    ;;
esac

packages=(
  # build
  cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libsdl2-mixer-dev libicu-dev libbenchmark-dev libxcb1-dev
  libarchive-dev libpng-dev
  # Wayland activation (xdg-activation-v1 on Qt's connection, through Qt's native interface)
  libwayland-dev wayland-protocols qt6-base-private-dev
  # package (dpkg-shlibdeps, and file to find the programs for it)
  dpkg-dev file
  # run (Qt's own texts in the user's language, Wayland sessions)
  qt6-image-formats-plugins fonts-ipafont-gothic timgm6mb-soundfont xdg-utils qt6-translations-l10n qt6-wayland
  # test
  xvfb xauth xdotool xclip trayer openbox imagemagick faketime sox x11-utils
  dbus-daemon python3-dbus python3-gi desktop-file-utils lintian appstream
  dunst libnotify-bin xfce4-panel weston
  # a compositor that offers xdg-activation-v1, and its screenshots
  sway grim
  # a launcher's side of the startup notification (X11 client messages)
  python3-xlib
  # an independent list of Japanese public holidays to check ours against
  python3-holidays
  # a real sync tool for the data folder kept on two computers
  syncthing curl
  # source layout
  clang-format
  # fuzzing (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
  clang libclang-rt-14-dev
)

# install_missing [PACKAGE...]: the given packages, or the whole list.
install_missing() {
  local missing=() wanted=("$@")
  [ ${#wanted[@]} -gt 0 ] || wanted=("${packages[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # Another apt run on the machine (an unattended upgrade) holds the lock
  # for a while: wait for it instead of failing.
  local apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600)
  "${apt[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# KIRIMO_WARNINGS_AS_ERRORS=ON in the environment makes a compiler warning
# stop the build (CI sets it).
build_all() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    ${KIRIMO_WARNINGS_AS_ERRORS:+-DKIRIMO_WARNINGS_AS_ERRORS="$KIRIMO_WARNINGS_AS_ERRORS"}
  cmake --build "$build" --parallel
}

if [ "$mode" = format ]; then
  install_missing clang-format
  cd "$here"
  if [ "${2:-}" = --check ]; then
    git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
  else
    git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format -i
  fi
  exit 0
fi
install_missing
build_all

case "$mode" in
  run)
    if [ -x "$build/stage/Kirimo" ]; then
      exec "$build/stage/Kirimo"
    fi
    echo "The program folder is staged at $build/stage/ (Kirimo itself is not built yet)."
    ;;
  test)
    (cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
    # Every reader under the fuzzer for a short, fixed time; scripts/fuzz.sh
    # runs them for longer.
    bash "$here/scripts/fuzz.sh" 20
    ;;
  package)
    cd "$build"
    cpack -G DEB
    ;;
esac
