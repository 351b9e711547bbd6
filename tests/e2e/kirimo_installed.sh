# Installed use: the program folder cannot be written (an unprivileged user,
# since root may write anywhere). The first start seeds the per-user folder
# under $XDG_DATA_HOME/kirimo/, an edit lands there and the program folder
# stays byte for byte as installed; a later start keeps the user's own
# settings and edited skin and adds a skin installed since; where nothing can
# be written Kirimo still starts, says so once and ends cleanly.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require_tools sha256sum
e2e_start_x
e2e_stage Standard Night
e2e_need_program Kirimo
e2e_user
SKIN=Standard
e2e_write_settings ピッ.wav "$SKIN"
e2e_read_only "$E2E_PROG"
INSTALLED=$(e2e_tree "$E2E_PROG")

SHARE="$E2E_UHOME/share"
"${E2E_AS_USER[@]}" mkdir "$SHARE"
USER_DATA="$SHARE/kirimo/データファイル"
USER_SKINS="$SHARE/kirimo/skin"

# start_kirimo DATA_HOME: Kirimo as the user, with that data home; sets MAIN
# to its main window (the one of the skin's size).
start_kirimo()
{
    local w GX GY GW GH bw bh
    # The fake clock is set up after the change of user: its shared memory
    # would be root's otherwise.
    e2e_launch "${E2E_AS_USER[@]}" "${E2E_USER_ENV[@]}" XDG_DATA_HOME="$1" \
        LD_PRELOAD="$(e2e_faketime_lib)" FAKETIME="@2001-05-23 11:59:57" FAKETIME_DONT_RESET=1 \
        FAKETIME_DONT_FAKE_MONOTONIC=1 "$E2E_PROG/Kirimo"
    e2e_wait_window $E2E_PID
    read -r bw bh < <(e2e_picture_size "$E2E_PROG/skin/$SKIN/back.bmp")
    MAIN=""
    e2e_wait_for "the main window at the skin's size" \
        'for w in $(e2e_windows $E2E_PID); do e2e_geometry $w; [ "$GW x $GH" = "$((bw + 2)) x $((bh + 2))" ] && MAIN=$w; done; [ -n "$MAIN" ]'
    e2e_settle 0.5
}

type_entry() # TEXT
{
    local ex ey
    read -r ex ey < <(e2e_skin_pair "$SKIN" 2)
    e2e_click $MAIN $((ex + 6)) $((ey + 6))
    e2e_paste $MAIN "$1"
}

close_kirimo()
{
    e2e_click_button $MAIN "$SKIN" 17 2
    e2e_check "Kirimo ended after its close button" e2e_wait_exit $E2E_PID
}

# --- first start: seeded --------------------------------------------------
start_kirimo "$SHARE"
e2e_shot first-start >/dev/null
for f in Yomelo.ini ピッ.wav ピアノ.wav ぱ.wav osirase.mid; do
    e2e_check "seeded $f, same bytes" cmp -s "$E2E_DATA/$f" "$USER_DATA/$f"
done
e2e_check "seeded both skins, same bytes" \
    test "$(e2e_tree "$USER_SKINS")" = "$(e2e_tree "$E2E_PROG/skin")"
type_entry "利用者のフォルダへ"
close_kirimo
e2e_month_rows 2001 5 31 23 "23日 利用者のフォルダへ"
e2e_check "the edit landed in the per-user folder" e2e_file_is "$USER_DATA/2001年5月.dat" "${E2E_ROWS[@]}"
e2e_check "the program folder is unchanged byte for byte" test "$(e2e_tree "$E2E_PROG")" = "$INSTALLED"

# --- second start: the user's own files stay, a new skin is added ---------
e2e_cp932 ぱ.wav "Standard\\" 0 0 1 | "${E2E_AS_USER[@]}" tee "$USER_DATA/Yomelo.ini" >/dev/null
"${E2E_AS_USER[@]}" sed -i '76s/.*/my own author\r/' "$USER_SKINS/Standard/set.ini"
OWN_SETTINGS=$(sha256sum <"$USER_DATA/Yomelo.ini")
OWN_SKIN=$(sha256sum <"$USER_SKINS/Standard/set.ini")
chmod u+w "$E2E_PROG/skin"
cp -rp "$E2E_PROG/skin/Night" "$E2E_PROG/skin/Later"
e2e_read_only "$E2E_PROG"
INSTALLED=$(e2e_tree "$E2E_PROG")
start_kirimo "$SHARE"
# Today's entry, typed at the first start, is read back from the user's folder.
e2e_wait_for "the start-up notice" "e2e_notice_window $E2E_PID $MAIN"
e2e_settle 0.5
e2e_shot notice-from-user-folder >/dev/null
e2e_dismiss_notice $E2E_PID $MAIN
e2e_check "the user's own Yomelo.ini is kept" test "$(sha256sum <"$USER_DATA/Yomelo.ini")" = "$OWN_SETTINGS"
e2e_check "the user's edited skin is kept" test "$(sha256sum <"$USER_SKINS/Standard/set.ini")" = "$OWN_SKIN"
e2e_check "the skin installed since is added" \
    test "$(e2e_tree "$USER_SKINS/Later")" = "$(e2e_tree "$E2E_PROG/skin/Later")"
# One Kirimo per data folder: a second installation of it, started on the
# same per-user folder, hands over to the running one and ends.
OTHER="$E2E_TMP/other/kirimo"
mkdir -p "$E2E_TMP/other"
cp -rp "$E2E_PROG" "$OTHER"
e2e_read_only "$OTHER"
FIRST=$E2E_PID
e2e_launch "${E2E_AS_USER[@]}" "${E2E_USER_ENV[@]}" XDG_DATA_HOME="$SHARE" "$OTHER/Kirimo"
e2e_check "a second installation on the same data ends by itself" e2e_wait_exit $E2E_PID 15
e2e_check "and shows no window of its own" test -z "$(e2e_windows $E2E_PID)"
E2E_PID=$FIRST
e2e_check "the first one still runs" e2e_alive $FIRST
# Brought to the front, its window may have been made anew.
e2e_wait_for "the first one's window" "e2e_main_window $FIRST"
MAIN=$E2E_WID
# The About panel shows the edited skin's author: the skin read is the user's.
e2e_click_button $MAIN "$SKIN" 26 12
e2e_settle 1
e2e_shot about-own-skin "$MAIN" >/dev/null
close_kirimo
e2e_check "the program folder is still unchanged" test "$(e2e_tree "$E2E_PROG")" = "$INSTALLED"

# --- nothing can be written: starts, says so once, keeps edits in memory ----
LOCKED="$E2E_TMP/locked"
mkdir "$LOCKED"
e2e_read_only "$LOCKED"
start_kirimo "$LOCKED"
e2e_wait_for "the message that nothing can be kept" "e2e_notice_window $E2E_PID $MAIN"
BOX=$E2E_NOTICE
e2e_shot nothing-kept >/dev/null
e2e_key $BOX Return
e2e_wait_hidden $E2E_PID $BOX
type_entry "残らない"
sleep 3 # past the autosave after typing
e2e_check "no second message for the failed saves" test -z "$(e2e_windows $E2E_PID | grep -vx "$MAIN")"
close_kirimo
e2e_check "Kirimo ended cleanly (status ${E2E_RC:-none})" test "${E2E_RC:-1}" = 0
e2e_check "nothing was written into the data home" test -z "$(ls -A "$LOCKED")"
e2e_check "the program folder is unchanged after all" test "$(e2e_tree "$E2E_PROG")" = "$INSTALLED"
