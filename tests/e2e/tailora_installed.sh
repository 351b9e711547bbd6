# Tailora in installed use: the program folder cannot be written (an
# unprivileged user), so Tailora works on the skins Kirimo reads from the
# user's folder under $XDG_DATA_HOME/kirimo/skin/, seeded at the first start.
# An edit lands in the user's copy; the program folder stays as installed.
source "$(dirname "$0")/tailora_lib.sh"
tl_init "$@"
e2e_stage Standard Night
e2e_user
e2e_read_only "$E2E_PROG"
INSTALLED=$(e2e_tree "$E2E_PROG")
SHARE="$E2E_UHOME/share"
"${E2E_AS_USER[@]}" mkdir "$SHARE"
export TL_SKINS="$SHARE/kirimo/skin"

tl_start "${E2E_AS_USER[@]}" "${E2E_USER_ENV[@]}" XDG_DATA_HOME="$SHARE"
e2e_check "the skins were seeded for the user" test -f "$TL_SKINS/Night/set.ini"
cp "$TL_SKINS/Night/set.ini" "$E2E_TMP/original.ini"
tl_open_skin Night
# The About page: "位置Ｘ" is slot 31, the left of the About block.
tl_page 5
tl_tab 2
read -r x y < <(tl_field_at 32)
e2e_click $E2E_WID "$x" "$y"
e2e_key $E2E_WID ctrl+a
xdotool type --delay 30 "77"
sed "$((2 + 31))s/.*/ 77 \r/" "$E2E_TMP/original.ini" >"$E2E_TMP/expected.ini"
e2e_wait_for "the user's set.ini with 77" 'cmp -s "$E2E_TMP/expected.ini" "$TL_SKINS/Night/set.ini"' 5
e2e_log "ok: the user's copy holds the edit"
e2e_shot about-edited $E2E_WID >/dev/null
e2e_check "the program folder is as installed" test "$(e2e_tree "$E2E_PROG")" = "$INSTALLED"
e2e_check "no message was needed" test -z "$(grep -i 'warning\|保存できません' "$E2E_LOG")"
