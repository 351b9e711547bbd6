# Kirimo and Tailora side by side: an edit in Tailora is seen in the running
# Kirimo without a restart (screenshots before and after), and "Kirimoで試す"
# (Ctrl+T) makes the running Kirimo show the skin open in Tailora, without a
# second Kirimo and without touching Yomelo.ini; the next start uses the
# settings' skin again.
source "$(dirname "$0")/tailora_lib.sh"
tl_init "$@"
e2e_stage
e2e_need_program Kirimo
e2e_need_program Tailora
for s in Standard Night; do
    [ -f "$E2E_PROG/skin/$s/set.ini" ] || e2e_fail "no staged skin $s"
done
rm -f "$E2E_DATA"/*.dat
e2e_write_settings ピッ.wav Standard
settings=$(md5sum <"$E2E_DATA/Yomelo.ini")

# window_size SKIN: the size Kirimo's window takes from SKIN's background.
window_size()
{
    local bw bh
    read -r bw bh < <(e2e_picture_size "$E2E_PROG/skin/$1/$(e2e_skin_line "$1" 1)")
    echo "$((bw + 2))x$((bh + 2))"
}
kirimo_size() { e2e_geometry "$KIRIMO_WID"; echo "${GW}x${GH}"; }
# kirimo_shot NAME: Kirimo's window, raised above Tailora's first.
kirimo_shot()
{
    xdotool windowraise "$KIRIMO_WID" 2>/dev/null
    e2e_settle 0.2
    e2e_shot "$1" "$KIRIMO_WID"
}
# corner SKIN: the colour of SKIN's background picture at (5, 5).
corner() { convert "$E2E_PROG/skin/$1/$(e2e_skin_line "$1" 1)" -format '%[pixel:p{5,5}]' info:; }
# our_kirimos: how many Kirimo processes of this program folder run.
our_kirimos()
{
    local p n=0
    for p in $(pgrep -x Kirimo); do
        [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$E2E_PROG/Kirimo" ] && n=$((n + 1))
    done
    echo $n
}

e2e_kirimo_start --faketime '2002-02-10 10:15:00'
KIRIMO_PID=$E2E_PID
KIRIMO_WID=$E2E_WID
e2e_geometry $KIRIMO_WID
at="$GX $GY"
before=$(kirimo_shot kirimo-before)

# The day list's 位置Ｘ (page 1, 内容, field 0) typed in Tailora.
tl_start
TAILORA_WID=$E2E_WID
tl_open_skin Standard
tl_page 1
tl_tab 2
read -r x y < <(tl_field_at 32)
e2e_click $TAILORA_WID "$x" "$y"
e2e_key $TAILORA_WID ctrl+a
xdotool type --delay 0 "0"
# The clock ticks on: the edit is seen where the list now lies, at x 8.
pixel_at() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
was=$(pixel_at "$before" 8 150)
changed()
{
    xdotool windowraise "$KIRIMO_WID" 2>/dev/null
    import -window $KIRIMO_WID "$E2E_TMP/now.png" 2>/dev/null || return 1
    [ "$(pixel_at "$E2E_TMP/now.png" 8 150)" != "$was" ]
}
e2e_wait_for "Kirimo showing the edit" changed 5
kirimo_shot kirimo-after-edit >/dev/null
e2e_check "Kirimo is the same process" e2e_alive $KIRIMO_PID
e2e_geometry $KIRIMO_WID
e2e_check "Kirimo stayed where it was ($GX $GY)" test "$GX $GY" = "$at"

# Night opened in Tailora and tried: the running Kirimo takes it (and comes
# to the front, which gives its window a new id).
[ "$(corner Night)" != "$(corner Standard)" ] || e2e_fail "Night and Standard look alike at (5, 5)"
tl_open_skin Night
e2e_key $TAILORA_WID ctrl+t
shows_night()
{
    e2e_main_window $KIRIMO_PID || return 1
    KIRIMO_WID=$E2E_WID
    import -window "$KIRIMO_WID" "$E2E_TMP/now.png" 2>/dev/null || return 1
    [ "$(pixel_at "$E2E_TMP/now.png" 5 5)" = "$(corner Night)" ]
}
e2e_wait_for "Kirimo showing Night" shows_night 10
kirimo_shot kirimo-trying-night >/dev/null
e2e_wait_for "the asking Kirimo gone" '[ "$(our_kirimos)" = 1 ]' 5
e2e_check "the same Kirimo shows it" e2e_alive $KIRIMO_PID
e2e_check "Yomelo.ini unchanged by the try" test "$(md5sum <"$E2E_DATA/Yomelo.ini")" = "$settings"

# Closed and started again: the settings' skin.
E2E_WID=$KIRIMO_WID
E2E_PID=$KIRIMO_PID
e2e_kirimo_close Night
e2e_check "Yomelo.ini unchanged after the run" test "$(md5sum <"$E2E_DATA/Yomelo.ini")" = "$settings"
e2e_kirimo_start
KIRIMO_WID=$E2E_WID
kirimo_shot kirimo-next-start >/dev/null
got=$(pixel_at "$E2E_SHOTS/kirimo-next-start.png" 5 5)
e2e_check "the next start uses Standard again" test "$got" = "$(corner Standard)"
