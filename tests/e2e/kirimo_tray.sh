# Window chrome and tray from outside: the minimise button hides the window
# into the tray, a double click on the tray icon brings it back, a second
# start on the same folder raises the first one and ends, "ログイン時に起動"
# in the tray menu writes and removes the autostart entry, and "終了" in the
# tray menu saves and ends.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_require_tools desktop-file-validate
e2e_start_x --tray
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"

e2e_kirimo_start --faketime '2001-05-23 11:59:57'
MAIN=$E2E_WID FIRST=$E2E_PID
e2e_geometry $MAIN
W0=$GW H0=$GH X0=$GX Y0=$GY
e2e_tray_icon $FIRST
e2e_shot tray-icon "$E2E_ICON" >/dev/null
e2e_shot screen-start >/dev/null

# Without a window manager the program moves the window itself.
e2e_check_drag $FIRST "$SKIN"
MAIN=$E2E_WID
e2e_geometry $MAIN
X0=$GX Y0=$GY

e2e_click_button $MAIN "$SKIN" 16 0
e2e_wait_hidden $FIRST $MAIN
e2e_check "minimised: still running" e2e_alive $FIRST
e2e_check "minimised: tray icon stays" e2e_visible $FIRST "$E2E_ICON"
e2e_shot screen-minimised >/dev/null

e2e_dblclick "$E2E_ICON" 4 4
e2e_wait_for "the window back after a double click on the tray icon" "e2e_main_window $FIRST"
MAIN=$E2E_WID
e2e_geometry $MAIN
e2e_check "restored at the same place and size ($GX,$GY ${GW}x$GH)" test "$GX $GY $GW x $GH" = "$X0 $Y0 $W0 x $H0"
e2e_shot screen-restored >/dev/null

# A second start while the first one is hidden: it shows the first one and
# ends by itself.
e2e_click_button $MAIN "$SKIN" 16 0
e2e_wait_hidden $FIRST $MAIN
e2e_launch "$E2E_PROG/Kirimo"
SECOND=$E2E_PID
e2e_check "the second start ends by itself" e2e_wait_exit $SECOND 15
e2e_check "the second start shows no window of its own" test -z "$(e2e_windows $SECOND)"
e2e_wait_for "the first window raised by the second start" "e2e_main_window $FIRST"
MAIN=$E2E_WID
e2e_check "the first one still runs" e2e_alive $FIRST

# "表示", the tray menu's first item, brings the hidden window back.
e2e_click_button $MAIN "$SKIN" 16 0
e2e_wait_hidden $FIRST $MAIN
e2e_tray_menu $FIRST
e2e_tray_menu_click FIRST
e2e_check "表示 in the tray menu shows the window again" e2e_wait_for "the window back" "e2e_main_window $FIRST" 10
MAIN=$E2E_WID

# Start at login: ticked, the autostart entry starts this program folder's
# Kirimo (its path holds a blank, so it is quoted); unticked, it is gone.
AUTOSTART="$XDG_CONFIG_HOME/autostart/org.example.kirimo.Kirimo.desktop"
e2e_tray_menu $FIRST
e2e_shot tray-menu-unticked "$E2E_MENU" >/dev/null
e2e_tray_menu_click THIRD
e2e_wait_for "the autostart entry" '[ -f "$AUTOSTART" ]'
e2e_check "the autostart entry is a valid desktop entry" desktop-file-validate "$AUTOSTART"
e2e_check "the autostart entry starts the program folder's Kirimo" \
    grep -qxF "Exec=\"$E2E_PROG/Kirimo\"" "$AUTOSTART"
e2e_tray_menu $FIRST
e2e_shot tray-menu-ticked "$E2E_MENU" >/dev/null
e2e_tray_menu_click THIRD
e2e_wait_for "the autostart entry to go" '[ ! -e "$AUTOSTART" ]'
e2e_check "no other file in the user's config folder" test -z "$(find "$XDG_CONFIG_HOME" -type f)"

# Type an entry, hide the window, end through the tray menu.
read -r ex ey < <(e2e_skin_pair "$SKIN" 2)
e2e_click $MAIN $((ex + 6)) $((ey + 6))
e2e_paste $MAIN "トレイから終了"
e2e_click_button $MAIN "$SKIN" 16 0
e2e_wait_hidden $FIRST $MAIN
e2e_tray_menu $FIRST
e2e_shot tray-menu >/dev/null
e2e_tray_menu_click LAST
e2e_check "ended through the tray menu" e2e_wait_exit $FIRST 15
e2e_month_rows 2001 5 31 23 "23日 トレイから終了"
e2e_check "the tray menu's end saved the month file" e2e_file_is "$E2E_DATA/2001年5月.dat" "${E2E_ROWS[@]}"
