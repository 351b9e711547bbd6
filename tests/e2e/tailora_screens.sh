# Tailora's replica beside Kirimo's own window, for every installed skin and
# every page and element tab: build/screenshots/tailora/<skin>/<page>-<tab>.png
# holds Kirimo on the matching panel, the replica and the side panel, side
# by side. Also checks that the replica has the skin's background at the
# preview's corner.
source "$(dirname "$0")/tailora_lib.sh"
tl_init "$@"
e2e_stage
e2e_need_program Kirimo
e2e_need_program Tailora

# Kirimo's panel buttons: layout pair and picture slot of each panel's normal button.
PANELS=("18 4" "20 6" "22 8" "24 10" "26 12")
skins=$(e2e_skins)
[ -n "$skins" ] || e2e_fail "no skin installed"
mkdir -p "$E2E_TMP/skins"
mv "$E2E_PROG/skin/"* "$E2E_TMP/skins/"

for skin in $skins; do
    e2e_log "skin $skin"
    # One package at a time, so the dialog's only row is this skin.
    rm -rf "$E2E_PROG/skin/"*
    cp -rp "$E2E_TMP/skins/$skin" "$E2E_PROG/skin/"
    rm -f "$E2E_DATA"/*.dat "$E2E_DATA"/*.ini
    e2e_write_settings ピッ.wav "$skin"
    # February 2002: the month and year the replica shows.
    e2e_kirimo_start --faketime '2002-02-10 10:15:00'
    for p in 1 2 3 4 5; do
        read -r pair slot <<<"${PANELS[$((p - 1))]}"
        e2e_click_button $E2E_WID "$skin" "$pair" "$slot"
        e2e_settle 0.3
        import -window $E2E_WID "$E2E_TMP/kirimo-$p.png" 2>/dev/null || e2e_fail "screenshot of Kirimo"
    done
    cp "$E2E_TMP/kirimo-1.png" "$E2E_TMP/kirimo-6.png"
    e2e_kirimo_close "$skin"
    before=$(md5sum <"$E2E_PROG/skin/$skin/set.ini")

    tl_start
    tl_open_skin "$skin"
    read -r bw bh < <(e2e_picture_size "$E2E_PROG/skin/$skin/$(e2e_skin_line "$skin" 1)")
    for p in 1 2 3 4 5 6; do
        tl_page $p
        for t in 1 2; do
            tl_tab $t
            e2e_settle 0.3
            shot="$E2E_TMP/tailora.png"
            import -window $E2E_WID "$shot" 2>/dev/null || e2e_fail "screenshot of Tailora"
            mkdir -p "$E2E_SHOTS/$skin"
            convert "$E2E_TMP/kirimo-$p.png" \
                \( "$shot" -crop "$((bw + 2))x$((bh + 2))+0+21" +repage \) \
                \( "$shot" -crop "116x390+$((TL_W - 116))+0" +repage \) \
                -bordercolor white -border 6 +append "$E2E_SHOTS/$skin/$p-$t.png" ||
                e2e_fail "composing $skin $p-$t"
        done
    done
    # The corner of the replica is the corner of the background picture.
    want=$(convert "$E2E_PROG/skin/$skin/$(e2e_skin_line "$skin" 1)" -format '%[pixel:p{5,5}]' info:)
    got=$(convert "$shot" -format "%[pixel:p{5,26}]" info:)
    e2e_check "$skin: the replica shows the background ($got, picture $want)" test "$got" = "$want"
    # Looking at every page rewrites set.ini with the values it held.
    e2e_check "$skin: set.ini unchanged by looking" test "$(md5sum <"$E2E_PROG/skin/$skin/set.ini")" = "$before"
    e2e_stop_pid $E2E_PID
done
