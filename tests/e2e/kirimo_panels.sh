# Every installed skin, every panel: the window size from the skin and a
# screenshot of each of the five panels under build/screenshots/panels/, with
# a little data so that lists and boxes show real rows.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x --tray
e2e_stage
e2e_need_program Kirimo

PANELS=("1-schedule 18 4" "2-todo 20 6" "3-alarm 22 8" "4-settings 24 10" "5-about 26 12")
skins=$(e2e_skins)
[ -n "$skins" ] || e2e_fail "no skin installed"

for skin in $skins; do
    e2e_log "skin $skin"
    rm -f "$E2E_DATA"/*.dat "$E2E_DATA"/*.ini
    e2e_write_settings ピアノ.wav "$skin"
    e2e_month_rows 2001 5 31 1 "1日 月初めの締め" 5 "5日 こどもの日" 23 "23日 歯医者 15:30" \
        28 "28日 とても長い予定の行がリストの幅に収まるかを見るための四十文字まで"
    e2e_write_data 2001年5月.dat "${E2E_ROWS[@]}"
    e2e_write_data 2001年5月23日.dat "保険証を忘れずに" "帰りに買い物：牛乳、パン" "" "メモの四行目"
    e2e_write_data ToDo.dat "牛乳を買う" "レポート提出" "  前後に空白  " "とても長い項目がリストの幅からはみ出したときの表示を確かめる"
    e2e_write_data ToDo2.dat "05/20 09:05 電話する" "05/22 18:30 本を返す"
    e2e_write_data Ala.dat "毎日　 7:30　起床" "水曜　18:00　英会話" "一回　12:00　昼休み"

    e2e_kirimo_start --faketime '2001-05-23 10:15:00'
    # Today has an entry: the start-up notice comes first.
    e2e_wait_for "the start-up notice" "e2e_notice_window $E2E_PID $E2E_WID"
    e2e_shot "$skin/0-notice" "$E2E_NOTICE" >/dev/null
    e2e_dismiss_notice $E2E_PID $E2E_WID
    read -r bw bh < <(e2e_picture_size "$E2E_PROG/skin/$skin/$(e2e_skin_line "$skin" 1)")
    e2e_geometry $E2E_WID
    e2e_check "$skin: window ${GW}x$GH is background ${bw}x$bh + 2" \
        test "$GW x $GH" = "$((bw + 2)) x $((bh + 2))"
    # The schedule panel first as the window opens, then each panel by its button.
    e2e_shot "$skin/0-start" $E2E_WID >/dev/null
    for p in "${PANELS[@]}"; do
        read -r name pair slot <<<"$p"
        e2e_click_button $E2E_WID "$skin" "$pair" "$slot"
        e2e_settle 0.3
        e2e_shot "$skin/$name" $E2E_WID >/dev/null
    done
    e2e_kirimo_close "$skin"
    e2e_check "$skin: ended with status 0" test "$E2E_RC" = 0
    # Looking at every panel changes no data file.
    e2e_check "$skin: month file round trip" e2e_file_is "$E2E_DATA/2001年5月.dat" "${E2E_ROWS[@]}"
    e2e_check "$skin: ToDo file untouched" e2e_file_is "$E2E_DATA/ToDo.dat" "牛乳を買う" "レポート提出" "  前後に空白  " "とても長い項目がリストの幅からはみ出したときの表示を確かめる"
    e2e_check "$skin: alarm file untouched" e2e_file_is "$E2E_DATA/Ala.dat" "毎日　 7:30　起床" "水曜　18:00　英会話" "一回　12:00　昼休み"
done
