# The keyboard alone, xdotool keys only: an entry typed into the schedule
# book, every panel reached by Tab and Enter, a ToDo item added from the
# list's menu key, an alarm set for the next minute with typed digits, its
# bell stopped with Enter, and the program ended by its close button.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x --openbox --tray
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"
SHOTS=0

FAKE_START='2001-05-23 17:49:40'
e2e_kirimo_start --faketime "$FAKE_START"
STARTED=$(date +%s)
MAIN=$E2E_WID

# keys KEY...: typed to whatever has the focus, as a keyboard does.
keys()
{
    xdotool key --delay 80 "$@"
    e2e_settle 0.3
}
# shot NAME: the main window as it stands (looked at when a step fails).
shot()
{
    SHOTS=$((SHOTS + 1))
    e2e_shot "$SHOTS-$1" $MAIN >/dev/null
}
# New visible windows of Kirimo besides those listed in $1.
new_window()
{
    comm -13 <(echo "$1" | sort) <(e2e_windows $E2E_PID | sort) | head -1
}

xdotool windowfocus --sync $MAIN 2>/dev/null
# The entry box has the focus at start: today's entry.
xdotool type --delay 120 kaigi
e2e_settle 0.3
# Tab: the memo, minimise, close, then the panel buttons as they stand
# (スケジュール, ToDo, アラーム, 設定, 情報 along the top of both skins).
keys Tab Tab Tab Tab Tab Return
shot todo
# From the ToDo button on to the open list: アラーム, 設定, 情報, the list.
keys Tab Tab Tab Tab
before=$(e2e_windows $E2E_PID)
keys Menu
keys Down Return
e2e_wait_for "the ToDo dialog" '[ -n "$(new_window "$before")" ]' 5
DIALOG=$(new_window "$before")
xdotool type --delay 120 milk
keys Return
e2e_wait_hidden $E2E_PID "$DIALOG"
e2e_check "the ToDo item typed in the dialog is in ToDo.dat" e2e_file_is "$E2E_DATA/ToDo.dat" milk

# Settings and About on the way: the list, done list, minimise, close,
# スケジュール, ToDo, アラーム, 設定.
keys Tab Tab Tab Tab Tab Tab Tab Return
shot settings
keys Tab Return
shot about
# Back to アラーム (Shift+Tab twice from 情報), then to its list: 設定, 情報, the list.
keys shift+Tab shift+Tab Return
shot alarms
keys Tab Tab Tab
before=$(e2e_windows $E2E_PID)
keys Menu
keys Down Return
e2e_wait_for "the alarm dialog" '[ -n "$(new_window "$before")" ]' 5
DIALOG=$(new_window "$before")
# The next whole minute of the fake clock, typed as four digits.
now=$(($(date -d "$FAKE_START" +%s) + $(date +%s) - STARTED))
due=$((now / 60 * 60 + 60))
[ $((due - now)) -lt 8 ] && due=$((due + 60))
HHMM=$(date -d "@$due" +%H%M)
e2e_log "alarm at $HHMM"
xdotool type --delay 150 "$HHMM"
e2e_settle 0.2
xdotool type --delay 120 bell
keys Return
e2e_wait_hidden $E2E_PID "$DIALOG"
HOUR=$((10#${HHMM:0:2}))
ROW=$(printf '一回　%2d:%s　bell' "$HOUR" "${HHMM:2:2}")
e2e_check "the alarm typed as $HHMM is in Ala.dat" e2e_file_is "$E2E_DATA/Ala.dat" "$ROW"

# The bell comes with the focus: Enter stops it.
before=$(e2e_windows $E2E_PID)
e2e_wait_for "the bell" '[ -n "$(new_window "$before")" ]' $((due - now + 10))
BELL=$(new_window "$before")
e2e_settle 0.5
e2e_shot bell "$BELL" >/dev/null
keys Return
e2e_check "Enter stops the bell" e2e_wait_hidden $E2E_PID "$BELL"
e2e_check "the one-time alarm has gone from Ala.dat" test ! -s "$E2E_DATA/Ala.dat"

# The close button by keys: the focus is back on the alarm list, then
# minimise and close.
xdotool windowfocus --sync $MAIN 2>/dev/null
keys Tab Tab Return
e2e_check "Kirimo ends by its close button, reached by Tab" e2e_wait_exit $E2E_PID 10
e2e_month_rows 2001 5 31 23 "23日 kaigi"
e2e_check "the typed entry is in the month file" e2e_file_is "$E2E_DATA/2001年5月.dat" "${E2E_ROWS[@]}"
