# End-to-end test library: a private X display, a staged program folder and
# helpers to drive and inspect the programs with xdotool, ImageMagick and sox.
#
# A test script is run as   bash test.sh STAGE_DIR SOURCE_DIR SCREENSHOT_DIR
# and begins with
#     source "$(dirname "$0")/lib.sh"
#     e2e_init "$@"
# Everything it starts is ended by process id when the script exits, and its
# temporary folder is removed (kept when E2E_KEEP=1, to look at afterwards).

set -u
set -o pipefail

E2E_TIMEOUT=${E2E_TIMEOUT:-20}   # seconds to wait for a window or a file
E2E_PIDS=()
E2E_FAILED=0

e2e_log() { [ "${E2E_QUIET:-0}" = 1 ] || printf '[e2e %s] %s\n' "$(date +%T)" "$*" >&2; }

e2e_fail()
{
    printf 'FAIL: %s\n' "$*" >&2
    E2E_FAILED=1
    exit 1
}

# e2e_check DESCRIPTION COMMAND...: a failed check is reported and the test
# goes on, so that one run shows every fault; the script still fails at exit.
e2e_check()
{
    local what=$1
    shift
    if "$@"; then
        e2e_log "ok: $what"
    else
        printf 'FAIL: %s\n' "$what" >&2
        E2E_FAILED=1
    fi
}

e2e_require_tools()
{
    local t missing=()
    for t in "$@"; do
        command -v "$t" >/dev/null 2>&1 || missing+=("$t")
    done
    # Missing tools are a broken test machine, never a reason to skip.
    [ ${#missing[@]} -eq 0 ] || e2e_fail "missing tools: ${missing[*]} (the set-up script installs them)"
}

e2e_init()
{
    [ $# -ge 3 ] || { echo "usage: $0 STAGE_DIR SOURCE_DIR SCREENSHOT_DIR" >&2; exit 2; }
    E2E_STAGE=$1
    E2E_SOURCE=$2
    E2E_SHOTS=$3
    E2E_NAME=$(basename "$0" .sh)
    export LC_ALL=C.UTF-8
    export QT_QPA_PLATFORM=xcb
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
    e2e_require_tools Xvfb xdotool import identify sox iconv cmp xprop
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kirimo-e2e.XXXXXX") || e2e_fail "mktemp"
    mkdir -m 700 "$E2E_TMP/xdg"
    export XDG_RUNTIME_DIR="$E2E_TMP/xdg"
    # The user's own folders (per-user data, autostart) are the test's too.
    mkdir -p "$E2E_TMP/config" "$E2E_TMP/share"
    export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_DATA_HOME="$E2E_TMP/share"
    # Nor may a test reach the desktop's session bus: its tray host would
    # take the icon from the test's own (a test starts a bus where it wants one).
    unset DBUS_SESSION_BUS_ADDRESS
    mkdir -p "$E2E_SHOTS" || e2e_fail "cannot create $E2E_SHOTS"
    # Pictures of an earlier run would pass for this run's.
    find "$E2E_SHOTS" -name '*.png' -type f -delete
    trap e2e_cleanup EXIT
    trap 'exit 130' INT
    trap 'e2e_log "terminated"; exit 143' TERM
    trap 'exit 129' HUP
    # A runner that gives up on us may kill without a chance to clean up:
    # end ourselves first, through the TERM trap (E2E_DEADLINE seconds).
    if [ "${E2E_DEADLINE:-0}" -gt 0 ]; then
        (
            trap 'kill $! 2>/dev/null; exit 0' TERM
            sleep "$E2E_DEADLINE" &
            wait $!
            echo "FAIL: the whole test took longer than ${E2E_DEADLINE}s" >&2
            # The script's trap runs only once its foreground command ends:
            # end our other children first (by their ids), then the script.
            for c in $(ps -o pid= --ppid $$); do
                [ "$c" = "$BASHPID" ] || kill -TERM "$c" 2>/dev/null
            done
            kill -TERM $$ 2>/dev/null
        ) &
        e2e_own_pid $!
    fi
}

# Registers a process started by the test, to be ended at exit.
e2e_own_pid() { E2E_PIDS+=("$1"); }

e2e_stop_pid()
{
    local pid=$1 i
    # Only our own children: a pid that has ended may belong to another
    # process by now.
    [ "$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$$" ] || return 0
    kill -TERM "$pid" 2>/dev/null
    for i in $(seq 1 30); do
        e2e_alive "$pid" || break
        sleep 0.1
    done
    e2e_alive "$pid" && kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

# Running and not merely a zombie waiting to be reaped.
e2e_alive()
{
    local st
    st=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ -n "$st" ] && [ "${st:0:1}" != Z ]
}

e2e_cleanup()
{
    local rc=$? i
    # Newest first: the programs before the tray host before the X server.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        e2e_stop_pid "${E2E_PIDS[$i]}"
    done
    if [ "${E2E_KEEP:-0}" = 1 ]; then
        echo "kept: $E2E_TMP" >&2
    elif [ -n "${E2E_TMP:-}" ]; then
        # Folders a test made read-only would stop rm of an ordinary user.
        chmod -R u+w "$E2E_TMP" 2>/dev/null
        rm -rf "$E2E_TMP"
    fi
    [ $rc -eq 0 ] && [ "$E2E_FAILED" -ne 0 ] && rc=1
    [ $rc -eq 0 ] && [ "${E2E_QUIET:-0}" != 1 ] && echo "PASS: $E2E_NAME" >&2
    exit $rc
}

# --- display -----------------------------------------------------------------

# e2e_wm_settled: openbox has announced itself; now wait until it really
# manages windows. A window mapped in the first moments after openbox's
# announcement can stay unmapped for good (the window manager idle, the
# program idle, no WM_STATE), so a probe window is shown first, and again
# until one is managed (has its WM_STATE).
e2e_wm_settled()
{
    local i pid end w
    [ "${E2E_WM_SETTLED:-}" = "$DISPLAY" ] && return 0
    e2e_require_tools xmessage
    for i in 1 2 3 4 5; do
        xmessage -name e2e-probe probe >/dev/null 2>&1 &
        pid=$!
        end=$(($(date +%s) + 3))
        while [ "$(date +%s)" -lt $end ]; do
            w=$(xdotool search --classname "^e2e-probe$" 2>/dev/null | head -1)
            if [ -n "$w" ] && [ "$(e2e_wm_state "$w")" = Normal ]; then
                kill $pid 2>/dev/null
                wait $pid 2>/dev/null
                E2E_WM_SETTLED=$DISPLAY
                return 0
            fi
            sleep 0.05
        done
        kill $pid 2>/dev/null
        wait $pid 2>/dev/null
        e2e_log "the window manager did not map probe $i"
    done
    e2e_fail "the window manager maps no window"
}

# e2e_start_x [--openbox] [--tray]: a private Xvfb (1280x1024x24) chosen by the
# server itself (-displayfd: it takes the first display whose lock it can
# create, so parallel runs never collide), then optionally a window manager
# and a tray host. Exports DISPLAY.
e2e_start_x()
{
    local want_wm=0 want_tray=0 a i
    for a in "$@"; do
        case $a in
        --openbox) want_wm=1 ;;
        --tray) want_tray=1 ;;
        *) e2e_fail "e2e_start_x: unknown option $a" ;;
        esac
    done
    local dfile="$E2E_TMP/displayfd"
    : >"$dfile"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$dfile" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_own_pid $E2E_XVFB_PID
    for i in $(seq 1 100); do
        grep -q '^[0-9][0-9]*$' "$dfile" 2>/dev/null && break
        e2e_alive $E2E_XVFB_PID || { cat "$E2E_TMP/xvfb.log" >&2; e2e_fail "Xvfb did not start"; }
        sleep 0.1
    done
    grep -q '^[0-9][0-9]*$' "$dfile" || e2e_fail "Xvfb gave no display number"
    export DISPLAY=":$(cat "$dfile")"
    e2e_log "Xvfb on $DISPLAY"
    if [ $want_wm = 1 ]; then
        e2e_require_tools openbox
        openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
        e2e_own_pid $!
        # A window manager announces itself on the root window.
        e2e_wait_for "openbox" 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
        e2e_wm_settled
    fi
    [ $want_tray = 1 ] && e2e_start_trayer
    return 0
}

# e2e_start_trayer: a classic (XEmbed) tray host on the display, also later
# in a test. Sets E2E_TRAYER_PID and E2E_TRAY_WID.
e2e_start_trayer()
{
    e2e_require_tools trayer
    trayer --edge top --align right --widthtype pixel --width 100 \
        --height 24 --SetDockType false --SetPartialStrut false \
        >>"$E2E_TMP/trayer.log" 2>&1 &
    E2E_TRAYER_PID=$!
    e2e_own_pid $E2E_TRAYER_PID
    # Qt looks for the owner of the tray selection; wait until it is taken.
    e2e_wait_for "tray host" e2e_tray_owned
}

# e2e_start_bus: a private session bus for the test, exported in
# DBUS_SESSION_BUS_ADDRESS (the desktop's own is never reached). Services
# that the bus would start on demand come from the test's own folder only.
e2e_start_bus()
{
    e2e_require_tools dbus-daemon
    mkdir -p "$E2E_TMP/dbus-services"
    cat >"$E2E_TMP/dbus-session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$E2E_TMP</listen>
  <servicedir>$E2E_TMP/dbus-services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    : >"$E2E_TMP/bus"
    dbus-daemon --config-file="$E2E_TMP/dbus-session.conf" --nofork --nopidfile --print-address=3 \
        3>"$E2E_TMP/bus" >"$E2E_TMP/dbus.log" 2>&1 &
    e2e_own_pid $!
    e2e_wait_for "the private session bus" '[ -s "$E2E_TMP/bus" ]'
    export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$E2E_TMP/bus")
}

# e2e_start_xfce_panel: a real panel, xfce4-panel at the top of the screen
# holding only its status tray (which shows StatusNotifierItems and classic
# tray icons alike), under the test's own settings: its settings daemon
# (xfconfd) runs on the test's session bus (e2e_start_bus first) and reads
# them from XDG_CONFIG_HOME. Also to start it again after it ended. Sets
# E2E_PANEL_PID and E2E_TRAY_WID (the panel's window).
e2e_start_xfce_panel()
{
    e2e_require_tools xfce4-panel dbus-send
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || e2e_fail "e2e_start_xfce_panel: no session bus (e2e_start_bus)"
    local conf="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml" xfconfd
    if [ ! -f "$conf/xfce4-panel.xml" ]; then
        mkdir -p "$conf"
        cat >"$conf/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="icon-size" type="uint" value="16"/>
      <property name="size" type="uint" value="26"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
    fi
    if [ -z "${E2E_XFCONFD_PID:-}" ]; then
        xfconfd=$(sed -n 's/^Exec=//p' /usr/share/dbus-1/services/org.xfce.Xfconf.service 2>/dev/null)
        [ -x "$xfconfd" ] || e2e_fail "no xfconfd (package xfconf, which xfce4-panel needs)"
        "$xfconfd" >>"$E2E_TMP/xfconfd.log" 2>&1 &
        E2E_XFCONFD_PID=$!
        e2e_own_pid $E2E_XFCONFD_PID
        e2e_wait_for "xfconfd on the bus" 'e2e_bus_name_owned org.xfce.Xfconf'
    fi
    xfce4-panel >>"$E2E_TMP/xfce4-panel.log" 2>&1 &
    E2E_PANEL_PID=$!
    e2e_own_pid $E2E_PANEL_PID
    e2e_wait_for "the panel's window" \
        'E2E_TRAY_WID=$(xdotool search --onlyvisible --pid $E2E_PANEL_PID 2>/dev/null | head -1); [ -n "$E2E_TRAY_WID" ]'
}

# e2e_bus_name_owned NAME: someone owns NAME on the session bus.
e2e_bus_name_owned()
{
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# e2e_start_weston: a Wayland compositor (weston, desktop shell) in a
# window of the X display, so that xdotool's pointer reaches the Wayland
# programs and import sees them. Black background, no panel: what is not
# black on its screen is a window. Exports WAYLAND_DISPLAY; sets
# E2E_WESTON_WID (its X window).
e2e_start_weston()
{
    e2e_require_tools weston
    cat >"$E2E_TMP/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
INI
    weston --config="$E2E_TMP/weston.ini" --backend=x11-backend.so --use-pixman \
        --socket="wayland-e2e-$$" --width=1280 --height=1000 >"$E2E_TMP/weston.log" 2>&1 &
    E2E_WESTON_PID=$!
    e2e_own_pid $E2E_WESTON_PID
    # It names its X window in its log (it sets no _NET_WM_PID).
    e2e_wait_for "weston" '[ -S "$XDG_RUNTIME_DIR/wayland-e2e-$$" ] && grep -q "launching .*weston-desktop-shell" "$E2E_TMP/weston.log"'
    E2E_WESTON_WID=$(sed -n 's/.*x11 output .*window id \([0-9]*\).*/\1/p' "$E2E_TMP/weston.log" | head -1)
    [ -n "$E2E_WESTON_WID" ] || e2e_fail "weston told no window id"
    e2e_wait_for "weston's window" 'e2e_visible_id $E2E_WESTON_WID'
    export WAYLAND_DISPLAY="wayland-e2e-$$"
    # weston's x11 backend takes the pointer's place from X only when the
    # pointer enters its window, and moves its own by the X motions after
    # that. The pointer lies in its window from the start (Xvfb puts it in
    # the middle), and an enter that weston handles before its output is up
    # leaves its pointer far from X's, where every later press lands. So
    # the pointer leaves the window (to the strip of the screen below it)
    # and comes back, then waits in the corner that e2e_wayland_windows
    # blacks out; weston must draw it there.
    local GX GY GW GH
    e2e_geometry "$E2E_WESTON_WID"
    xdotool mousemove $((GX + GW / 2)) $((GY + GH + 10)) sleep 0.2 mousemove $((GX + GW - 20)) $((GY + GH - 20))
    e2e_wait_for "weston's pointer where X's is (the corner)" "e2e_weston_pointer_in_corner $GW $GH" 5
}

# e2e_weston_pointer_in_corner W H: all that weston draws on its (empty)
# screen is its pointer, in the bottom right 40x40 corner.
e2e_weston_pointer_in_corner()
{
    local f box w h x y
    f=$(e2e_shot weston-pointer "$E2E_WESTON_WID")
    box=$(convert "$f" -fuzz 3% -trim -format '%w %h %X %Y' info: 2>/dev/null)
    rm -f "$f"
    read -r w h x y <<<"$box"
    x=${x#+} y=${y#+}
    [ "${w:-0}" -gt 1 ] && [ "$x" -ge $(($1 - 40)) ] && [ "$y" -ge $(($2 - 40)) ]
}

e2e_visible_id() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# e2e_wayland_windows NAME: a screenshot of weston's screen (NAME.png) and
# the box of what is drawn on it: sets WX WY WW WH (empty screen: WW=0).
# E2E_WAYLAND_KNOWN lists rectangles to leave out, "x1,y1:x2,y2" each.
e2e_wayland_windows()
{
    local f box GX GY GW GH
    # weston draws the pointer itself: it goes to the bottom right corner,
    # which is blacked out before the box is measured.
    e2e_geometry "$E2E_WESTON_WID"
    xdotool mousemove $((GX + GW - 20)) $((GY + GH - 20))
    sleep 0.3
    f=$(e2e_shot "$1" "$E2E_WESTON_WID")
    # Windows already known are blacked out too (E2E_WAYLAND_KNOWN: "x,y w,h"
    # rectangles), so that the box is that of what is new.
    local draw=(-draw "rectangle $((GW - 40)),$((GH - 40)) $GW,$GH") r
    for r in ${E2E_WAYLAND_KNOWN:-}; do
        draw+=(-draw "rectangle ${r/:/ }")
    done
    box=$(convert "$f" -fill black "${draw[@]}" -fuzz 3% -trim -format '%w %h %X %Y' info: 2>/dev/null)
    read -r WW WH WX WY <<<"$box"
    WX=${WX#+} WY=${WY#+}
    # An empty screen trims to a single pixel.
    [ "${WW:-1}" -le 1 ] && WW=0 WH=0
    return 0
}

# e2e_python_dbus: sets E2E_PY to the Debian python, which python3-dbus and
# python3-gi belong to (another python3 may come first on the PATH).
e2e_python_dbus()
{
    E2E_PY=/usr/bin/python3
    [ -x $E2E_PY ] || E2E_PY=python3
    $E2E_PY -c 'import dbus, dbus.mainloop.glib, gi' 2>/dev/null ||
        e2e_fail "python3-dbus and python3-gi are missing (the set-up script installs them)"
}

# trayer takes the tray selection before it maps its panel, so a visible
# panel means Qt will find a tray. Sets E2E_TRAY_WID.
e2e_tray_owned()
{
    E2E_TRAY_WID=$(xdotool search --onlyvisible --pid "$E2E_TRAYER_PID" 2>/dev/null | head -1)
    [ -n "$E2E_TRAY_WID" ]
}

# e2e_wait_for WHAT SHELL-CONDITION [TIMEOUT]
e2e_wait_for()
{
    local what=$1 cond=$2 t=${3:-$E2E_TIMEOUT} end
    end=$(($(date +%s) + t))
    while ! eval "$cond"; do
        [ "$(date +%s)" -lt $end ] || e2e_fail "timed out after ${t}s waiting for $what"
        sleep 0.05
    done
}

# --- the program folder ------------------------------------------------------

# e2e_stage [SKIN...]: a temporary program folder whose path holds a blank and
# Japanese characters: the staged executables, help files, sounds and skins
# (all skins, or only those named), and a data folder that holds nothing but
# the sounds. Sets E2E_PROG (the folder) and E2E_DATA (its data folder).
e2e_stage()
{
    local f
    [ -d "$E2E_STAGE" ] || e2e_fail "no staged program folder at $E2E_STAGE (build first)"
    E2E_PROG="$E2E_TMP/試験 フォルダ/きりも"
    E2E_DATA="$E2E_PROG/データファイル"
    mkdir -p "$E2E_DATA" "$E2E_PROG/skin" || e2e_fail "cannot create $E2E_PROG"
    for f in "$E2E_STAGE"/*; do
        [ -f "$f" ] && cp -p "$f" "$E2E_PROG/"
    done
    for f in "$E2E_STAGE/データファイル"/*.wav "$E2E_STAGE/データファイル"/*.mid; do
        [ -f "$f" ] && cp -p "$f" "$E2E_DATA/"
    done
    if [ $# -eq 0 ]; then
        [ -d "$E2E_STAGE/skin" ] && cp -rp "$E2E_STAGE/skin/." "$E2E_PROG/skin/"
    else
        for f in "$@"; do
            cp -rp "$E2E_STAGE/skin/$f" "$E2E_PROG/skin/" || e2e_fail "no staged skin $f"
        done
    fi
    return 0
}

# e2e_user: an unprivileged user for the programs, since root may write
# anywhere and so never sees a read-only program folder. For root that is
# nobody (through setpriv), for anyone else the user itself. Makes the user
# a home and a runtime folder of its own and sets
#   E2E_AS_USER   the words to put before a command to run it as that user
#   E2E_UHOME     the user's home
#   E2E_USER_ENV  env words: the user's HOME, XDG_RUNTIME_DIR, XDG_CONFIG_HOME,
#                 no XDG_DATA_HOME (~/.local/share; add one after these words)
e2e_user()
{
    local uid gid
    E2E_UHOME="$E2E_TMP/home"
    mkdir -p "$E2E_UHOME/run" || e2e_fail "cannot create $E2E_UHOME"
    chmod 700 "$E2E_UHOME/run"
    if [ "$(id -u)" -eq 0 ]; then
        e2e_require_tools setpriv
        uid=$(id -u nobody) gid=$(id -g nobody) || e2e_fail "no user nobody"
        E2E_AS_USER=("$(command -v setpriv)" --reuid="$uid" --regid="$gid" --clear-groups --)
        chown -R "$uid:$gid" "$E2E_UHOME"
        # The user must reach its files and the program folder below ours.
        chmod 755 "$E2E_TMP"
    else
        E2E_AS_USER=()
    fi
    E2E_USER_ENV=("$(command -v env)" -u XDG_DATA_HOME HOME="$E2E_UHOME" XDG_RUNTIME_DIR="$E2E_UHOME/run" XDG_CONFIG_HOME="$E2E_UHOME/.config")
}

# e2e_read_only DIR...: nobody but root may write there any more.
e2e_read_only() { chmod -R a-w "$@"; }

# e2e_tree DIR: every file below DIR with its checksum, in name order.
e2e_tree() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0r sha256sum); }

# The staged program or a clear failure when it has not been built yet.
e2e_need_program()
{
    [ -x "$E2E_PROG/$1" ] || e2e_fail "$1 is not in the staged program folder ($E2E_STAGE/$1 missing)"
}

# The installed skin packages: plain folders of the skin root, in name order.
e2e_skins()
{
    local d
    for d in "$E2E_PROG/skin"/*/; do
        [ -d "$d" ] && basename "$d"
    done
}

# e2e_cp932 LINE...: the lines in code page 932, each ended by CR LF.
e2e_cp932()
{
    local line
    for line in "$@"; do
        printf '%s\r\n' "$line"
    done | iconv -f UTF-8 -t CP932 || e2e_fail "iconv to CP932 failed for: $*"
}

# e2e_write_data NAME LINE...: a data file of the test, in code page 932.
e2e_write_data()
{
    local name=$1
    shift
    e2e_cp932 "$@" >"$E2E_DATA/$name"
}

# e2e_write_settings SOUND SKIN [MINIMISED]: Yomelo.ini, skin name without
# its backslash (it is added here).
e2e_write_settings()
{
    e2e_write_data Yomelo.ini "$1" "$2\\" "${3:-0}" 0 0
}

# e2e_file_is FILE LINE...: the file holds exactly these lines in code page
# 932 with CR LF. Shows both sides on a difference.
e2e_file_is()
{
    local file=$1
    shift
    local want="$E2E_TMP/expected.$$.$RANDOM"
    e2e_cp932 "$@" >"$want"
    if [ ! -f "$file" ]; then
        echo "  missing file: $file" >&2
        return 1
    fi
    if ! cmp -s "$want" "$file"; then
        echo "  bytes of $file differ; expected:" >&2
        od -An -c "$want" | head -20 >&2
        echo "  actual:" >&2
        od -An -c "$file" | head -20 >&2
        return 1
    fi
}

# set.ini of a skin: line N (1-based), without its CR LF, numbers trimmed.
e2e_skin_line()
{
    local skin=$1 n=$2
    sed -n "${n}p" "$E2E_PROG/skin/$skin/set.ini" | tr -d '\r' | iconv -f CP932 -t UTF-8 | sed 's/^ *//; s/ *$//'
}

# e2e_skin_pair SKIN PAIR: "x y" of layout pair PAIR (set.ini lines 2+2p, 3+2p).
e2e_skin_pair()
{
    local a b
    a=$(e2e_skin_line "$1" $((2 + 2 * $2)))
    b=$(e2e_skin_line "$1" $((3 + 2 * $2)))
    echo "$a $b"
}

# e2e_picture_size FILE: "width height".
e2e_picture_size()
{
    identify -format '%w %h' "$1[0]" 2>/dev/null
}

# --- programs ----------------------------------------------------------------

# e2e_launch [--faketime 'YYYY-MM-DD hh:mm:ss'] [--audio FILE] [--path DIRS]
#            PROGRAM [ARGS]
# Starts PROGRAM (a path) in the background from a neutral working folder and
# sets E2E_PID. The fake clock starts at the given time and runs on; Qt's
# monotonic timers are left alone. With --path the program's PATH is DIRS
# alone, so that stand-ins there take the place of the desktop's programs and
# none of the machine's is found.
e2e_launch()
{
    local fake="" audio="" path=""
    while [ $# -gt 0 ]; do
        case $1 in
        --faketime) fake=$2; shift 2 ;;
        --audio) audio=$2; shift 2 ;;
        --path) path=$2; shift 2 ;;
        *) break ;;
        esac
    done
    local prog=$1
    shift
    [ -x "$prog" ] || e2e_fail "not an executable: $prog"
    local log="$E2E_TMP/$(basename "$prog").$RANDOM.log"
    mkdir -p "$E2E_TMP/cwd"
    (
        cd "$E2E_TMP/cwd" || exit 1
        if [ -n "$audio" ]; then
            export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
        else
            export SDL_AUDIODRIVER=dummy
        fi
        [ -n "$path" ] && export PATH="$path"
        # File times stay real (NO_FAKE_STAT): with faked ones fontconfig takes
        # its caches for stale, scans every font again and rewrites the caches,
        # and the next program without the fake clock does the same.
        if [ -n "$fake" ]; then
            export LD_PRELOAD="$(e2e_faketime_lib)" FAKETIME="@$fake" \
                FAKETIME_DONT_RESET=1 FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
        fi
        exec "$prog" "$@"
    ) >"$log" 2>&1 &
    E2E_PID=$!
    E2E_LOG=$log
    e2e_own_pid $E2E_PID
    e2e_log "started $(basename "$prog") pid $E2E_PID${fake:+ at $fake}"
}

e2e_faketime_lib()
{
    local f
    for f in /usr/lib/*/faketime/libfaketimeMT.so.1 /usr/lib/faketime/libfaketimeMT.so.1 \
        /usr/local/lib/faketime/libfaketimeMT.so.1; do
        [ -f "$f" ] && { echo "$f"; return; }
    done
    e2e_fail "libfaketime not found (package faketime)"
}

# e2e_wait_window PID [TIMEOUT] [XDOTOOL-SEARCH-ARGS]: sets E2E_WID to the
# first visible window of PID (any window without extra arguments).
# Polls itself: xdotool's own --sync looks only every half second.
e2e_wait_window()
{
    local pid=$1 t=${2:-$E2E_TIMEOUT}
    shift 2 2>/dev/null || shift $#
    local end wid
    end=$(($(date +%s) + t))
    while :; do
        wid=$(xdotool search --onlyvisible --pid "$pid" "$@" 2>/dev/null | head -1)
        [ -n "$wid" ] && { E2E_WID=$wid; return 0; }
        e2e_alive "$pid" || { e2e_show_log; e2e_fail "process $pid ended before showing a window"; }
        [ "$(date +%s)" -lt $end ] || { e2e_show_log; e2e_fail "no visible window of $pid after ${t}s"; }
        sleep 0.02
    done
}

# Visible windows of PID, one id per line (may be none).
e2e_windows() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }

# e2e_wait_hidden PID WID: the window is no longer visible.
e2e_wait_hidden()
{
    e2e_wait_for "window $2 to hide" "! e2e_windows $1 | grep -qx $2"
}

# e2e_wait_exit PID [TIMEOUT]: waits for the process to end; its status in E2E_RC.
e2e_wait_exit()
{
    local pid=$1 t=${2:-$E2E_TIMEOUT} end
    end=$(($(date +%s) + t))
    while e2e_alive "$pid"; do
        [ "$(date +%s)" -lt $end ] || return 1
        sleep 0.05
    done
    wait "$pid" 2>/dev/null
    E2E_RC=$?
    return 0
}

e2e_show_log()
{
    [ -n "${E2E_LOG:-}" ] && [ -s "$E2E_LOG" ] && { echo "--- program output:" >&2; tail -30 "$E2E_LOG" >&2; }
    return 0
}

# e2e_geometry WID: sets GX GY (position on screen) and GW GH (size).
e2e_geometry()
{
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")" || e2e_fail "no geometry of window $1"
    GX=$X GY=$Y GW=$WIDTH GH=$HEIGHT
}

# --- input (coordinates in the window's own pixels) ---------------------------
# No --sync on mousemove: when the pointer already stands on the target,
# xdotool waits 15 s for a motion that never comes. The X server keeps the
# order of the fake motion and button events anyway.

e2e_settle() { sleep "${1:-0.3}"; }

e2e_click() # WID X Y [BUTTON]
{
    xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
    e2e_settle 0.2
}

e2e_dblclick() # WID X Y [BUTTON]
{
    xdotool mousemove --window "$1" "$2" "$3" click --repeat 2 --delay 80 "${4:-1}"
    e2e_settle 0.2
}

# e2e_drag WID X1 Y1 X2 Y2 [BUTTON]: press, move in steps, release. The
# points are taken in the window's pixels where it stands when the drag
# begins, and the pointer then moves on the screen, so that a drag that
# moves the window itself does not chase it.
e2e_drag()
{
    local w=$1 x1=$2 y1=$3 x2=$4 y2=$5 b=${6:-1} i GX GY GW GH
    e2e_geometry "$w"
    xdotool mousemove $((GX + x1)) $((GY + y1)) mousedown "$b"
    sleep 0.05
    for i in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((GX + x1 + (x2 - x1) * i / 8)) $((GY + y1 + (y2 - y1) * i / 8))
        sleep 0.03
    done
    sleep 0.05
    xdotool mouseup "$b"
    e2e_settle 0.2
}

# e2e_press WID X Y / e2e_release [BUTTON]: the halves of a click, to test
# where a press and a release land.
e2e_press() { xdotool mousemove --window "$1" "$2" "$3" mousedown "${4:-1}"; e2e_settle 0.1; }
e2e_moveto() { xdotool mousemove --window "$1" "$2" "$3"; e2e_settle 0.1; }
e2e_release() { xdotool mouseup "${1:-1}"; e2e_settle 0.2; }

# e2e_key WID KEY...: key names as xdotool knows them (Return, ctrl+a).
e2e_key()
{
    local w=$1
    shift
    # Through XTEST to the focused window, as a keyboard would (with
    # --window xdotool sends synthetic events instead).
    xdotool windowfocus --sync "$w" 2>/dev/null
    xdotool key --delay 30 "$@"
    e2e_settle 0.2
}

# e2e_type WID TEXT: types ASCII text into the focused widget of the window,
# key by key. Every ASCII character has a key of its own in the server's key
# map; for any other character xdotool would bind a spare key code and unbind
# it right after, and a program that fetches the changed map too late sees
# nothing or another character: such text is pasted (e2e_paste).
e2e_type()
{
    LC_ALL=C grep -q '[^ -~]' <<<"$2" && e2e_fail "e2e_type: '$2' is not plain ASCII (use e2e_paste)"
    xdotool windowfocus --sync "$1" 2>/dev/null
    xdotool type --delay 40 -- "$2"
    e2e_settle 0.3
}

# e2e_paste WID TEXT: puts TEXT on the clipboard and pastes it with ctrl+v
# into the focused widget of the window, as one edit. xclip serves the
# clipboard until the next paste takes it over, or until the test ends.
e2e_paste()
{
    local w=$1 text=$2
    e2e_require_tools xclip
    printf '%s' "$text" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
    e2e_own_pid $!
    # ctrl+v before xclip owns the selection would paste the previous text.
    e2e_wait_for "the clipboard to hold '$text'" \
        '[ "$(xclip -selection clipboard -o 2>/dev/null)" = "$text" ]'
    e2e_key "$w" ctrl+v
}

# --- pictures ----------------------------------------------------------------

# e2e_shot NAME [WID]: build/screenshots/<test>/NAME.png of the window, or of
# the whole screen without WID. Prints the file's path.
e2e_shot()
{
    local f="$E2E_SHOTS/$1.png"
    mkdir -p "$(dirname "$f")"
    if [ -n "${2:-}" ]; then
        import -window "$2" "$f" 2>/dev/null || e2e_fail "screenshot of window $2 failed"
    else
        import -window root "$f" 2>/dev/null || e2e_fail "screenshot failed"
    fi
    echo "$f"
}

# e2e_pixel PNG X Y: the colour of one pixel as "r,g,b" (0-255).
e2e_pixel()
{
    convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info: 2>/dev/null
}

# --- processor time --------------------------------------------------------------

# e2e_cpu_ns PID: processor time of all the threads of PID in nanoseconds
# (the scheduler's own count; /proc/PID/schedstat alone is the main thread's).
e2e_cpu_ns()
{
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f\n", n }'
}

# e2e_idle_pct PID SECONDS: the share of one core PID used over SECONDS.
e2e_idle_pct()
{
    local n0 n1 w0 w1
    n0=$(e2e_cpu_ns "$1") w0=$(date +%s%N)
    sleep "$2"
    n1=$(e2e_cpu_ns "$1") w1=$(date +%s%N)
    awk -v c=$((n1 - n0)) -v w=$((w1 - w0)) 'BEGIN { printf "%.4f\n", 100 * c / w }'
}

# e2e_wakeups PID: "TID:NAME COUNT" per thread of PID, COUNT being how often
# it went to sleep and woke (voluntary context switches).
e2e_wakeups()
{
    local t
    for t in /proc/"$1"/task/*; do
        awk -v t="${t##*/}:$(tr -d ' ' <"$t/comm" 2>/dev/null)" \
            '/^voluntary_ctxt_switches/ { print t, $2 }' "$t/status" 2>/dev/null
    done
}

# e2e_idle_figures PID SECONDS: "PERCENT WAKEUPS" over SECONDS: the share of
# one core PID used, and how often a second its threads woke from sleep
# (voluntary context switches; a thread that began meanwhile counts whole).
# Unlike the processor time, the wakeups hardly grow when the machine is
# busy, so they are what a test checks; a busy machine still adds a few (a
# thread waiting for another's answer sleeps more often), so a window should
# be long enough for those to weigh little. The wakeups of each thread are
# logged, so that a figure that fails names its thread.
e2e_idle_figures()
{
    local before w0 pct
    before=$(e2e_wakeups "$1") w0=$(date +%s%N)
    pct=$(e2e_idle_pct "$1" "$2")
    awk -v p="$pct" -v w=$(($(date +%s%N) - w0)) 'NR == FNR { b[$1] = $2; next }
        { d = $2 - ($1 in b ? b[$1] : 0); n += d; by = by " " $1 "=" d }
        END { printf "[e2e] wakeups by thread:%s\n", by > "/dev/stderr"
              printf "%s %.2f\n", p, n / (w / 1e9) }' \
        <(echo "$before") <(e2e_wakeups "$1")
}

# --- sound -------------------------------------------------------------------
# SDL's disk driver writes what it plays as raw signed 16-bit samples at the
# rate and channel count the program opened (the SDL sound backend: 44100 Hz
# stereo).
E2E_AUDIO_RATE=${E2E_AUDIO_RATE:-44100}
E2E_AUDIO_CHANNELS=${E2E_AUDIO_CHANNELS:-2}

# e2e_audio_level FILE START SECONDS [RATE] [CHANNELS]: prints "RMS MAX"
# amplitudes (0..1) of that stretch of the raw file; "0 0" when it is shorter.
e2e_audio_level()
{
    local f=$1 start=$2 len=$3 rate=${4:-$E2E_AUDIO_RATE} ch=${5:-$E2E_AUDIO_CHANNELS}
    [ -s "$f" ] || { echo "0 0"; return; }
    sox -t raw -r "$rate" -e signed -b 16 -c "$ch" "$f" -n trim "$start" "$len" stat 2>&1 |
        awk '/^RMS +amplitude/ {r = $3} /^Maximum amplitude/ {m = $3} END {printf "%s %s\n", (r == "" ? 0 : r), (m == "" ? 0 : m)}'
}

# e2e_audible FILE START SECONDS: something louder than faint noise was played.
e2e_audible()
{
    local rms
    read -r rms _ < <(e2e_audio_level "$1" "$2" "$3")
    awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }'
}

e2e_silent() { ! e2e_audible "$@"; }

# e2e_audio_closed FILE [TIMEOUT]: the program has closed its audio output:
# the disk output stops growing (an open output grows by a second of
# samples each second, sound or silence).
e2e_audio_closed()
{
    local f=$1 end=$(($(date +%s) + ${2:-10})) a b
    b=$(stat -c %s "$f" 2>/dev/null || echo 0)
    while [ "$(date +%s)" -lt $end ]; do
        sleep 1
        a=$b b=$(stat -c %s "$f" 2>/dev/null || echo 0)
        [ "$a" = "$b" ] && return 0
    done
    echo "  the audio output still grows ($b bytes)" >&2
    return 1
}

# e2e_audio_wait FILE SECONDS [TIMEOUT]: waits until the disk output holds
# SECONDS of sound, or has closed before that (it stopped growing for a
# second and a half). Waiting so, rather than for a fixed time, keeps the stretch to
# look at whole on a machine that runs the program slowly.
e2e_audio_wait()
{
    local f=$1 want end last=-1 size still=0
    want=$(awk -v s="$2" -v r="$E2E_AUDIO_RATE" -v c="$E2E_AUDIO_CHANNELS" 'BEGIN { printf "%d", s * 2 * r * c }')
    end=$(($(date +%s) + ${3:-$E2E_TIMEOUT}))
    while :; do
        size=$(stat -c %s "$f" 2>/dev/null || echo 0)
        [ "$size" -ge "$want" ] && return 0
        if [ "$size" = "$last" ]; then
            still=$((still + 1))
            [ "$size" -gt 0 ] && [ $still -ge 30 ] && return 0
        else
            still=0 last=$size
        fi
        [ "$(date +%s)" -lt $end ] || e2e_fail "timed out waiting for ${2}s of sound in $f ($size bytes)"
        sleep 0.05
    done
}

# e2e_sound_latency FILE T: seconds from T (date +%s.%N) until the first
# sound of a disk output that the program created after T: the file's birth
# (the output opening) plus the silence before its first sound.
e2e_sound_latency()
{
    local f=$1 t=$2 snap="$E2E_TMP/latency.raw" born rest
    born=$(date -d "$(stat -c %w "$f")" +%s.%N)
    cp "$f" "$snap"
    rest=$(sox -t raw -r "$E2E_AUDIO_RATE" -e signed -b 16 -c "$E2E_AUDIO_CHANNELS" "$snap" -n \
        silence 1 1 0.5% stat 2>&1 | awk '/^Length/ { print $3 }')
    awk -v b="$born" -v c="$t" -v a="$(e2e_audio_seconds "$snap")" -v r="${rest:-0}" \
        'BEGIN { printf "%.3f\n", b - c + (a - r) }'
}

# e2e_audio_seconds FILE [RATE] [CHANNELS]: how much sound the file holds.
e2e_audio_seconds()
{
    local f=$1 rate=${2:-$E2E_AUDIO_RATE} ch=${3:-$E2E_AUDIO_CHANNELS} size
    size=$(stat -c %s "$f" 2>/dev/null || echo 0)
    awk -v s="$size" -v r="$rate" -v c="$ch" 'BEGIN { printf "%.2f\n", s / (2 * r * c) }'
}

# --- Kirimo ------------------------------------------------------------------
# set.ini: line 1 the background picture, line 2 + 2p + k member k of layout
# pair p, line 58 + s text slot s.

# The skin a first start uses: the one the staged settings name, else the
# first installed one.
e2e_default_skin()
{
    local s=""
    [ -f "$E2E_STAGE/データファイル/Yomelo.ini" ] &&
        s=$(sed -n 2p "$E2E_STAGE/データファイル/Yomelo.ini" | tr -d '\r' | iconv -f CP932 -t UTF-8 | sed 's/\\$//')
    [ -n "$s" ] && [ -d "$E2E_PROG/skin/$s" ] || s=$(e2e_skins | head -1)
    [ -n "$s" ] || e2e_fail "no skin installed in the staged program folder"
    echo "$s"
}

# e2e_skin_picture SKIN SLOT: path of the picture in text slot SLOT.
e2e_skin_picture()
{
    echo "$E2E_PROG/skin/$1/$(e2e_skin_line "$1" $((58 + $2)))"
}

# e2e_button_centre SKIN PAIR SLOT: "x y" of the middle of the picture button
# placed by PAIR and drawn from the picture in SLOT.
e2e_button_centre()
{
    local x y w h
    read -r x y < <(e2e_skin_pair "$1" "$2")
    read -r w h < <(e2e_picture_size "$(e2e_skin_picture "$1" "$3")")
    [ -n "$w" ] || e2e_fail "skin $1: picture of slot $3 unreadable"
    echo "$((x + w / 2)) $((y + h / 2))"
}

# e2e_click_button WID SKIN PAIR SLOT
e2e_click_button()
{
    local x y
    read -r x y < <(e2e_button_centre "$2" "$3" "$4")
    e2e_click "$1" "$x" "$y"
}

# e2e_kirimo_start [--faketime T] [--audio F] [--path D]: starts the staged
# Kirimo and waits for its main window. Sets E2E_PID, E2E_WID.
e2e_kirimo_start()
{
    e2e_need_program Kirimo
    e2e_launch "$@" "$E2E_PROG/Kirimo"
    e2e_wait_window $E2E_PID
    e2e_settle 0.5
    e2e_main_window $E2E_PID || e2e_fail "no main window"
}

# e2e_main_window PID: sets E2E_WID to the largest visible window of PID (a
# notice window or the tray icon may be visible too). The window id may
# change while the program runs (Qt re-creates a window whose stay-on-top
# flag changes), so tests look it up again after such steps.
e2e_main_window()
{
    local w best="" area=0 GX GY GW GH
    for w in $(e2e_windows "$1"); do
        e2e_geometry "$w"
        [ $((GW * GH)) -gt $area ] && [ "$GW" -gt 100 ] && { area=$((GW * GH)); best=$w; }
    done
    [ -n "$best" ] && E2E_WID=$best
}

# e2e_kirimo_close SKIN: the close picture button (pair 17, slot 2) ends it.
e2e_kirimo_close()
{
    e2e_click_button "$E2E_WID" "$1" 17 2
    e2e_wait_exit $E2E_PID || e2e_fail "Kirimo did not end after its close button"
}

# e2e_month_rows YEAR MONTH DAYS [DAY TEXT]...: the untouched rows of a month
# file, with the given days' rows replaced by TEXT (the whole row).
e2e_month_rows()
{
    local days=$3 d
    shift 3
    local -A row
    while [ $# -ge 2 ]; do row[$1]=$2; shift 2; done
    E2E_ROWS=()
    for d in $(seq 1 "$days"); do
        E2E_ROWS+=("${row[$d]:-${d}日}")
    done
}

# e2e_tray_icon PID: sets E2E_ICON to the program's icon window embedded in
# the tray host (a visible window of PID inside the tray panel).
e2e_tray_icon()
{
    local pid=$1 end w GX GY GW GH
    local tx ty tw th
    e2e_geometry "$E2E_TRAY_WID"
    tx=$GX ty=$GY tw=$GW th=$GH
    end=$(($(date +%s) + E2E_TIMEOUT))
    while :; do
        for w in $(e2e_windows "$pid"); do
            e2e_geometry "$w"
            if [ "$GX" -ge "$tx" ] && [ "$GY" -ge "$ty" ] && [ $((GX + GW)) -le $((tx + tw)) ] &&
                [ $((GY + GH)) -le $((ty + th)) ]; then
                E2E_ICON=$w
                return 0
            fi
        done
        [ "$(date +%s)" -lt $end ] || e2e_fail "no tray icon of $pid in the tray host"
        sleep 0.1
    done
}

# e2e_tray_menu PID: right-clicks the tray icon (E2E_ICON) and sets E2E_MENU
# to the menu window that opens.
e2e_tray_menu()
{
    local before
    before=$(e2e_windows "$1" | sort)
    e2e_click "$E2E_ICON" 4 4 3
    e2e_wait_for "the tray menu" '[ -n "$(comm -13 <(echo "$before") <(e2e_windows '"$1"' | sort))" ]'
    E2E_MENU=$(comm -13 <(echo "$before") <(e2e_windows "$1" | sort) | head -1)
}

# e2e_tray_menu_click FIRST|SECOND|THIRD|LAST: picks an item of the open tray
# menu ("表示", "検索", "ログイン時に起動" and "終了"): the first and last by a
# click (items are at most 30 px high), the others by the keys.
e2e_tray_menu_click()
{
    local GX GY GW GH
    e2e_geometry "$E2E_MENU"
    case $1 in
    FIRST) e2e_click "$E2E_MENU" $((GW / 2)) 12 ;;
    SECOND) xdotool key --delay 60 Down Down Return; e2e_settle 0.2 ;;
    THIRD) xdotool key --delay 60 Down Down Down Return; e2e_settle 0.2 ;;
    LAST) e2e_click "$E2E_MENU" $((GW / 2)) $((GH - 12)) ;;
    *) e2e_fail "e2e_tray_menu_click: FIRST, SECOND, THIRD or LAST, not $1" ;;
    esac
}

# e2e_visible PID WID: the window is mapped and viewable.
e2e_visible() { e2e_windows "$1" | grep -qx "$2"; }

# e2e_top_mapped WID: without a window manager, the window is the highest
# viewable child of the root (xwininfo lists the children from the top of
# the stack down).
e2e_top_mapped()
{
    local w
    for w in $(xwininfo -root -children -int | awk '/^ +[0-9]+ / { print $1 }'); do
        xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable' || continue
        [ "$w" = $(($1)) ]
        return
    done
    return 1
}

# e2e_wm_state WID: Normal, Iconic or Withdrawn (no WM_STATE at all).
e2e_wm_state()
{
    local s
    s=$(xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^.*window state: *//p')
    echo "${s:-Withdrawn}"
}

# e2e_iconic_window PID: the window of PID minimised on the taskbar (the
# last one, should there be several); nothing when none is.
e2e_iconic_window()
{
    local w found=""
    for w in $(xdotool search --pid "$1" 2>/dev/null); do
        [ "$(e2e_wm_state "$w")" = Iconic ] && found=$w
    done
    echo "$found"
}

# e2e_background_spot SKIN: "x y" of a spot of bare background: halfway
# between the left edge and the minimise button, level with that button (the
# skins' title strip).
e2e_background_spot()
{
    local x y
    read -r x y < <(e2e_button_centre "$1" 16 0)
    echo "$((x / 2)) $y"
}

# e2e_check_drag PID SKIN: dragging the background with the left button moves
# the window with the mouse; the right button does not move it.
e2e_check_drag()
{
    local pid=$1 skin=$2 bx by x0 y0
    read -r bx by < <(e2e_background_spot "$skin")
    e2e_main_window "$pid"
    e2e_geometry $E2E_WID
    x0=$GX y0=$GY
    e2e_drag $E2E_WID "$bx" "$by" $((bx + 60)) $((by + 40)) 3
    e2e_settle 0.3
    e2e_main_window "$pid"
    e2e_geometry $E2E_WID
    e2e_check "the right button does not move the window (at $GX,$GY)" test "$GX $GY" = "$x0 $y0"
    e2e_drag $E2E_WID "$bx" "$by" $((bx + 60)) $((by + 40)) 1
    e2e_settle 0.3
    e2e_main_window "$pid"
    e2e_geometry $E2E_WID
    e2e_check "dragging the background moves the window by (60,40) (from $x0,$y0 to $GX,$GY)" \
        test "$((GX - x0)) $((GY - y0))" = "60 40"
}

# e2e_notice_window PID MAIN: sets E2E_NOTICE to a visible window of PID
# other than the main window and the tray icon (the start-up notice).
e2e_notice_window()
{
    local w
    E2E_NOTICE=""
    for w in $(e2e_windows "$1"); do
        [ "$w" = "$2" ] || [ "$w" = "${E2E_ICON:-}" ] && continue
        # The tray icon lies inside the tray host's panel.
        if [ -n "${E2E_TRAY_WID:-}" ]; then
            local GX GY GW GH
            e2e_geometry "$w"
            [ "$GY" -lt 24 ] && [ "$GX" -ge 1180 ] && continue
        fi
        E2E_NOTICE=$w
        return 0
    done
    return 1
}

# e2e_dismiss_notice PID MAIN: waits for the start-up notice and closes it
# with a click, as a user does.
e2e_dismiss_notice()
{
    e2e_wait_for "the start-up notice" "e2e_notice_window $1 $2"
    e2e_click "$E2E_NOTICE" 10 10
    e2e_wait_hidden "$1" "$E2E_NOTICE"
}
