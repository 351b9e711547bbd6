# The Debian package as a user gets it: made by CPack from the install rules,
# checked by lintian and appstreamcli, unpacked with dpkg-deb -x into a
# temporary root and started from there as an unprivileged user under Xvfb,
# with the data seeded into the user's ~/.local/share/kirimo/.
#   kirimo_package.sh STAGE_DIR SOURCE_DIR SCREENSHOT_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
BUILD=${4:?build folder}
e2e_require_tools cpack dpkg-deb lintian appstreamcli desktop-file-validate identify

PKG="$E2E_TMP/pkg"
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$PKG" >"$E2E_TMP/cpack.log" 2>&1 ||
    { cat "$E2E_TMP/cpack.log" >&2; e2e_fail "cpack failed"; }
DEB=$(ls "$PKG"/*.deb 2>/dev/null | head -1)
[ -f "$DEB" ] || e2e_fail "no .deb from cpack"
e2e_log "package $(basename "$DEB"): $(stat -c %s "$DEB") bytes"
VERSION=$(dpkg-deb -f "$DEB" Version)

if ! lintian --fail-on error --tag-display-limit 0 "$DEB" >"$E2E_TMP/lintian.log" 2>&1; then
    cat "$E2E_TMP/lintian.log" >&2
    e2e_check "lintian reports no errors" false
else
    e2e_log "lintian: $(grep -c '^[EWIP]:' "$E2E_TMP/lintian.log") remarks, no errors"
fi
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for d in fonts-ipafont-gothic timgm6mb-soundfont xdg-utils libsdl2-mixer-2.0-0 libqt6widgets6 libc6; do
    e2e_check "depends on $d" grep -q "\\b$d\\b" <<<"$DEPENDS"
done

ROOT="$E2E_TMP/root"
dpkg-deb -x "$DEB" "$ROOT" || e2e_fail "dpkg-deb -x failed"
PROG="$ROOT/usr/lib/kirimo"
e2e_check "bin/kirimo links into the program folder" test "$(readlink "$ROOT/usr/bin/kirimo")" = ../lib/kirimo/Kirimo
e2e_check "the program is in lib/kirimo" test -x "$PROG/Kirimo"
for f in ヘルプ.txt スキンヘルプ.txt データファイル/Yomelo.ini データファイル/ピッ.wav データファイル/ピアノ.wav \
    データファイル/ぱ.wav データファイル/osirase.mid skin/Standard/set.ini skin/Night/set.ini; do
    e2e_check "the program folder holds $f" test -f "$PROG/$f"
done
e2e_check "no user data in the program folder" test -z "$(ls "$PROG/データファイル" | grep -v -e '\.wav$' -e '\.mid$' -e '^Yomelo\.ini$')"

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
E2E_PROG=$PROG # the skin helpers read the installed skin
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
    e2e_check "seeded ~/.local/share/kirimo/データファイル/$f" cmp -s "$PROG/データファイル/$f" "$USER_DATA/$f"
done
e2e_check "seeded the skins" test -f "$E2E_UHOME/.local/share/kirimo/skin/Night/set.ini"
# A month gets its file once typed into (the entry has the keyboard).
e2e_type $E2E_WID "x"
e2e_click_button $E2E_WID $SKIN 17 2
e2e_check "ended by its close button" e2e_wait_exit $E2E_PID
e2e_check "this month's file is in the user's folder" sh -c "ls '$USER_DATA' | grep -q '年.*月\\.dat\$'"
