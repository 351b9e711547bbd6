# The Debian package as a user gets it: made by CPack from the install rules,
# twice with the same bytes, checked by lintian and appstreamcli, the
# programs hardened, unpacked with dpkg-deb -x into a temporary root and
# started from there as an unprivileged user under Xvfb, with the data seeded
# into the user's ~/.local/share/kirimo/, and by the test's own user (root in
# CI), which writes nothing under the prefix either.
#   kirimo_package.sh STAGE_DIR SOURCE_DIR SCREENSHOT_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
BUILD=${4:?build folder}
e2e_require_tools cpack dpkg-deb lintian appstreamcli desktop-file-validate identify readelf

PKG="$E2E_TMP/pkg"
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$PKG" >"$E2E_TMP/cpack.log" 2>&1 ||
    { cat "$E2E_TMP/cpack.log" >&2; e2e_fail "cpack failed"; }
DEB=$(ls "$PKG"/*.deb 2>/dev/null | head -1)
[ -f "$DEB" ] || e2e_fail "no .deb from cpack"
e2e_log "package $(basename "$DEB"): $(stat -c %s "$DEB") bytes"
VERSION=$(dpkg-deb -f "$DEB" Version)
# Reproducible: a second package made later holds the same bytes (no time
# stamp of the moment, no order of the moment).
sleep 1.1
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$PKG-again" >"$E2E_TMP/cpack.log" 2>&1 ||
    { cat "$E2E_TMP/cpack.log" >&2; e2e_fail "the second cpack failed"; }
e2e_check "a second package made later is byte for byte the same" cmp "$DEB" "$PKG-again/$(basename "$DEB")"

# Down to the pedantic remarks: what cannot be mended is explained in the
# package's lintian overrides.
if ! lintian --pedantic --fail-on error,warning,info,pedantic --tag-display-limit 0 "$DEB" \
    >"$E2E_TMP/lintian.log" 2>&1; then
    cat "$E2E_TMP/lintian.log" >&2
    e2e_check "lintian --pedantic has no remark" false
else
    e2e_log "lintian --pedantic: no remark"
fi
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for d in fonts-ipafont-gothic timgm6mb-soundfont xdg-utils libsdl2-mixer-2.0-0 libqt6widgets6 libc6 qt6-wayland; do
    e2e_check "depends on $d" grep -q "\\b$d\\b" <<<"$DEPENDS"
done
e2e_check "recommends qt6-translations-l10n" grep -q "\\bqt6-translations-l10n\\b" <<<"$(dpkg-deb -f "$DEB" Recommends)"

ROOT="$E2E_TMP/root"
dpkg-deb -x "$DEB" "$ROOT" || e2e_fail "dpkg-deb -x failed"
PROG="$ROOT/usr/lib/kirimo"
SHARE="$ROOT/usr/share/kirimo"
e2e_check "bin/kirimo links into the program folder" test "$(readlink "$ROOT/usr/bin/kirimo")" = ../lib/kirimo/Kirimo
e2e_check "the program is in lib/kirimo" test -x "$PROG/Kirimo"
e2e_check "lib/kirimo holds the programs alone ($(ls "$PROG" | tr '\n' ' '))" \
    test -z "$(ls "$PROG" | grep -vx -e Kirimo -e Tailora -e kirimo-sound)"
for f in ヘルプ.txt スキンヘルプ.txt kirimo.png データファイル/Yomelo.ini データファイル/ピッ.wav データファイル/ピアノ.wav \
    データファイル/ぱ.wav データファイル/osirase.mid skin/Standard/set.ini skin/Night/set.ini; do
    e2e_check "share/kirimo holds $f" test -f "$SHARE/$f"
done
e2e_check "no user data in share/kirimo" test -z "$(ls "$SHARE/データファイル" | grep -v -e '\.wav$' -e '\.mid$' -e '^Yomelo\.ini$')"
e2e_check "the licence is GPL-3.0-or-later" grep -qx "License: GPL-3.0-or-later" "$ROOT/usr/share/doc/kirimo/copyright"
# Hardened as the distribution builds: relocations read-only and bound at
# start, the stack protector and the fortified calls in use.
for p in "$PROG"/*; do
    n=$(basename "$p")
    e2e_check "$n: relocations made read-only (GNU_RELRO)" sh -c "readelf -lW '$p' | grep -q GNU_RELRO"
    e2e_check "$n: bound at start (BIND_NOW)" sh -c "readelf -dW '$p' | grep -qE 'BIND_NOW|FLAGS_1.*NOW'"
    e2e_check "$n: stack protector" sh -c "readelf --dyn-syms -W '$p' | grep -q __stack_chk_fail"
    e2e_check "$n: fortified calls" sh -c "readelf --dyn-syms -W '$p' | grep -q '__[a-z_]*_chk@'"
done

programs=(Kirimo)
[ -x "$PROG/Tailora" ] && programs+=(Tailora)
e2e_log "programs in the package: ${programs[*]}"
for p in Kirimo Tailora; do
    id=org.example.kirimo.$p
    cmd=${p,,}
    entry="$ROOT/usr/share/applications/$id.desktop"
    if [[ " ${programs[*]} " != *" $p "* ]]; then
        e2e_check "no desktop entry or command for the missing $p" test ! -e "$entry" -a ! -e "$ROOT/usr/bin/$cmd"
        continue
    fi
    e2e_check "$p: desktop entry valid" desktop-file-validate "$entry"
    e2e_check "$p: desktop entry runs $cmd" grep -qx "Exec=$cmd" "$entry"
    e2e_check "$p: StartupWMClass=$p" grep -qx "StartupWMClass=$p" "$entry"
    e2e_check "$p: metainfo valid" appstreamcli validate --no-net "$ROOT/usr/share/metainfo/$id.metainfo.xml"
    for size in 16 22 24 32 48 64 128 256; do
        e2e_check "$p: icon ${size}x$size" \
            test "$(e2e_picture_size "$ROOT/usr/share/icons/hicolor/${size}x$size/apps/$id.png")" = "$size $size"
    done
done

# --version and --help: one answer each, no display, no data touched.
e2e_user
EMPTY="$E2E_UHOME/empty"
"${E2E_AS_USER[@]}" mkdir "$EMPTY"
[ ${#E2E_AS_USER[@]} -gt 0 ] || e2e_read_only "$ROOT"
# No X server runs yet; a program that tried to open one would fail.
quiet=("${E2E_AS_USER[@]}" "${E2E_USER_ENV[@]}" XDG_DATA_HOME="$EMPTY" XDG_CONFIG_HOME="$EMPTY" DISPLAY=:99999 WAYLAND_DISPLAY=none)
e2e_check "--version answers" test "$("${quiet[@]}" "$ROOT/usr/bin/kirimo" --version)" = "Kirimo $VERSION"
e2e_check "--help answers" sh -c '"$@" --help | grep -q "^Usage: kirimo"' sh "${quiet[@]}" "$ROOT/usr/bin/kirimo"
e2e_check "neither touched any data" test -z "$(ls -A "$EMPTY")"

# Started from the unpacked root: the window, and the data seeded per user.
e2e_start_x
E2E_PROG=$SHARE # the skin helpers read the installed skin
SKIN=Standard
e2e_launch "${E2E_AS_USER[@]}" "${E2E_USER_ENV[@]}" "$ROOT/usr/bin/kirimo" --bogus
e2e_wait_window $E2E_PID
e2e_settle 0.5
e2e_main_window $E2E_PID || e2e_fail "no main window"
e2e_shot installed-start >/dev/null
e2e_check "the unknown word is reported" grep -q "unknown argument ignored: --bogus" "$E2E_LOG"
e2e_check "the window's class is the entry's StartupWMClass" sh -c "xprop -id $E2E_WID WM_CLASS | grep -q '\"Kirimo\"\$'"
USER_DATA="$E2E_UHOME/.local/share/kirimo/データファイル"
for f in Yomelo.ini ピッ.wav osirase.mid; do
    e2e_check "seeded ~/.local/share/kirimo/データファイル/$f" cmp -s "$SHARE/データファイル/$f" "$USER_DATA/$f"
done
e2e_check "seeded the skins" test -f "$E2E_UHOME/.local/share/kirimo/skin/Night/set.ini"
# A month gets its file once typed into (the entry has the keyboard).
e2e_type $E2E_WID "x"
e2e_click_button $E2E_WID $SKIN 17 2
e2e_check "ended by its close button" e2e_wait_exit $E2E_PID
e2e_check "this month's file is in the user's folder" sh -c "ls '$USER_DATA' | grep -q '年.*月\\.dat\$'"

# Run by someone who may write under the prefix (root, who installed it): the
# program folder and what it ships are still never a data folder.
chmod -R u+w "$ROOT"
BEFORE=$(e2e_tree "$ROOT/usr")
OWN="$E2E_TMP/own"
mkdir -p "$OWN/home" "$OWN/config"
e2e_launch "$(command -v env)" HOME="$OWN/home" XDG_DATA_HOME="$OWN/share" XDG_CONFIG_HOME="$OWN/config" "$ROOT/usr/bin/kirimo"
e2e_wait_window $E2E_PID
e2e_main_window $E2E_PID || e2e_fail "no main window"
e2e_type $E2E_WID "x"
e2e_click_button $E2E_WID $SKIN 17 2
e2e_check "run by a user who may write the prefix: ended by its close button" e2e_wait_exit $E2E_PID
e2e_check "its data went to its own data home" sh -c "ls '$OWN/share/kirimo/データファイル' | grep -q '年.*月\\.dat\$'"
e2e_check "nothing under the prefix was written" test "$(e2e_tree "$ROOT/usr")" = "$BEFORE"

# Its sounds come from the sound player beside the program, found through the
# program's own file (bin/kirimo is a link) and never on PATH: the start-up
# notice's tune, with a PATH that holds nothing.
E2E_DATA="$OWN/share/kirimo/データファイル"
e2e_month_rows 2001 5 31 23 "23日 歯医者"
e2e_write_data 2001年5月.dat "${E2E_ROWS[@]}"
AUDIO="$E2E_TMP/installed.raw"
mkdir -p "$E2E_TMP/nothing"
e2e_launch --faketime '2001-05-23 10:00:00' --audio "$AUDIO" --path "$E2E_TMP/nothing" \
    "$(command -v env)" HOME="$OWN/home" XDG_DATA_HOME="$OWN/share" XDG_CONFIG_HOME="$OWN/config" "$ROOT/usr/bin/kirimo"
e2e_wait_window $E2E_PID
e2e_settle 0.5
e2e_main_window $E2E_PID || e2e_fail "no main window"
e2e_wait_for "the notice's tune" '[ "$(stat -c %s "$AUDIO" 2>/dev/null || echo 0)" -ge 352800 ]'
e2e_check "the installed program's notice tune is heard" e2e_audible "$AUDIO" 0 2
player_exe()
{
    local c
    for c in $(cat /proc/"$E2E_PID"/task/*/children 2>/dev/null); do
        readlink "/proc/$c/exe"
    done
}
e2e_check "the tune comes from the player beside the program ($(player_exe))" \
    test "$(player_exe)" = "$ROOT/usr/lib/kirimo/kirimo-sound"
e2e_dismiss_notice $E2E_PID $E2E_WID
e2e_click_button $E2E_WID $SKIN 17 2
e2e_check "ended by its close button after the tune" e2e_wait_exit $E2E_PID
