# Kirimo under sway, a compositor that offers xdg-activation-v1 (weston
# offers none): a second start that a launcher gave an activation token
# (XDG_ACTIVATION_TOKEN) brings the first one's window into the focus; one
# without a token does not. The first start's own token gives its window the
# focus. sway is set up as a desktop that keeps the
# focus from a window that merely maps anew (focus-stealing prevention) and
# gives it to a window activated with a token. Screenshots through grim.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
TOKEN_TOOL=$4
e2e_require_tools sway swaymsg grim weston-flower python3
# Only sway's display: no X server, no other compositor.
unset DISPLAY WAYLAND_DISPLAY
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"
# sway refuses to run as root; so does everything else here, as one user.
e2e_user
chown -R --reference="$E2E_UHOME" "$E2E_DATA" "$E2E_SHOTS"

cat >"$E2E_UHOME/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1280x1000
xwayland disable
focus_on_window_activation focus
no_focus [app_id="[Kk]irimo"]
CONF
e2e_launch "${E2E_AS_USER[@]}" "${E2E_USER_ENV[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    "$(command -v sway)" -c "$E2E_UHOME/sway.conf"
SWAY=$E2E_PID
RUN="$E2E_UHOME/run"
e2e_wait_for "sway" 'ls "$RUN"/wayland-[0-9] "$RUN"/sway-ipc.*.sock >/dev/null 2>&1'
AS=("${E2E_AS_USER[@]}" "${E2E_USER_ENV[@]}" WAYLAND_DISPLAY="$(basename "$(ls "$RUN"/wayland-[0-9] | head -1)")"
    SWAYSOCK="$(ls "$RUN"/sway-ipc.*.sock | head -1)")

# focused_pid: the process of the window that has the focus (empty: none).
focused_pid()
{
    "${AS[@]}" swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("focused") and n.get("pid"):
        print(n["pid"])
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}
shot() # NAME: sway's screen, through grim
{
    "${AS[@]}" grim "$E2E_UHOME/$1.png" && cp "$E2E_UHOME/$1.png" "$E2E_SHOTS/$1.png"
}
kirimo() { e2e_launch "${AS[@]}" QT_QPA_PLATFORM=wayland "$@" "$E2E_PROG/Kirimo"; }

# The program the user works in has the focus.
e2e_launch "${AS[@]}" weston-flower
OTHER=$E2E_PID
e2e_wait_for "the other program focused" '[ "$(focused_pid)" = $OTHER ]'
# A start from a launcher: its window takes the focus with the token.
kirimo XDG_ACTIVATION_TOKEN="$("${AS[@]}" "$TOKEN_TOOL")"
FIRST=$E2E_PID
e2e_wait_for "Kirimo's window on sway, focused with its token" '[ "$(focused_pid)" = $FIRST ]'
e2e_settle 0.5
shot kirimo
# The user goes back to the other program.
"${AS[@]}" swaymsg "[pid=$OTHER] focus" >/dev/null
e2e_wait_for "the other program focused again" '[ "$(focused_pid)" = $OTHER ]'

# Without a token the first one shows itself again but may not take the focus.
kirimo
e2e_check "a second start without a token ends by itself" e2e_wait_exit $E2E_PID 15
e2e_settle 1
e2e_check "without a token the focus stays where it was" test "$(focused_pid)" = $OTHER
e2e_check "the first one still runs" e2e_alive $FIRST

# A launcher's token, as one asks for it before it starts a program.
TOKEN=$("${AS[@]}" "$TOKEN_TOOL") || e2e_fail "no activation token from sway"
kirimo XDG_ACTIVATION_TOKEN="$TOKEN"
e2e_check "a second start with a token ends by itself" e2e_wait_exit $E2E_PID 15
e2e_wait_for "the first one's window focused with the token" '[ "$(focused_pid)" = $FIRST ]' 5
e2e_check "the first one still runs" e2e_alive $FIRST
e2e_settle 0.5
shot activated
e2e_stop_pid $FIRST
e2e_stop_pid $OTHER
e2e_stop_pid $SWAY
