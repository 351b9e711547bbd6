# Helpers for the end-to-end tests of Tailora, on top of lib.sh (sourced
# here). A test begins with
#     source "$(dirname "$0")/tailora_lib.sh"
#     tl_init "$@"
#     e2e_stage [SKIN...]
# Places are in the editor window's own pixels: the page tabs stand 116
# pixels left of the right edge from 24 down, one character a line at 12
# pixels plus 10 per tab; the element tabs 95 left of the edge; the side
# panel's fields 44 left of the edge.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

TL_PAGE_CHARS=(6 4 4 4 5 3) # スケジュール ToDo アラーム 環境設定 バージョン その他

# tl_init STAGE_DIR SOURCE_DIR SCREENSHOT_DIR: e2e_init, then an X display
# with openbox that manages windows.
tl_init()
{
    e2e_init "$@"
    e2e_start_x --openbox
}

# tl_skin NAME: SKIN and INI (its set.ini) for a staged skin package.
tl_skin()
{
    SKIN=$1
    INI="$E2E_PROG/skin/$SKIN/set.ini"
    [ -f "$INI" ] || e2e_fail "no staged skin $SKIN"
}

# tl_start [WORDS...]: the staged Tailora, started after WORDS (another user,
# variables); sets E2E_PID and E2E_WID (its main window).
tl_start()
{
    e2e_need_program Tailora
    # Under a window manager, only once it manages windows.
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && e2e_wm_settled
    e2e_launch "$@" "$E2E_PROG/Tailora"
    tl_wait_window $E2E_PID 30
    e2e_settle 0.8
    e2e_main_window $E2E_PID || e2e_fail "no Tailora window"
    e2e_geometry $E2E_WID
    TL_W=$GW
}

# tl_wait_window PID SECONDS: as e2e_wait_window, and on a timeout shows
# what the X server holds and what the program is doing.
tl_wait_window()
{
    local end=$(($(date +%s) + $2))
    while [ -z "$(e2e_windows "$1")" ]; do
        if [ "$(date +%s)" -ge $end ] || ! e2e_alive "$1"; then
            echo "--- windows on $DISPLAY:" >&2
            xwininfo -root -tree 2>&1 | grep -v '^ *0x[0-9a-f]* (has no name): ()  1x1' | head -24 >&2
            local w
            for w in $(xdotool search --pid "$1" 2>/dev/null); do
                xwininfo -id "$w" 2>/dev/null | grep -E 'xwininfo|Map State|Override' >&2
                xprop -id "$w" WM_STATE _NET_WM_STATE WM_HINTS 2>/dev/null >&2
            done
            [ -f "$E2E_TMP/openbox.log" ] && sed 's/^/  openbox: /' "$E2E_TMP/openbox.log" >&2
            ps -o pid,stat,wchan:20,time,cmd -p "$1" --ppid $$ >&2
            cat /proc/"$1"/task/*/stat 2>/dev/null | awk '{ print "  thread", $1, $3, $39 }' >&2
            break
        fi
        sleep 0.05
    done
    e2e_wait_window "$1" 1
}

# tl_page_centre PAGE (1-6): "x y" of the page tab.
tl_page_centre()
{
    local y=24 i h
    for ((i = 0; i < $1 - 1; i++)); do
        y=$((y + TL_PAGE_CHARS[i] * 12 + 10))
    done
    h=$((TL_PAGE_CHARS[$1 - 1] * 12 + 10))
    echo "$((TL_W - 106)) $((y + h / 2))"
}

tl_page() { local x y; read -r x y < <(tl_page_centre "$1"); e2e_click $E2E_WID "$x" "$y"; }

# tl_tab TAB (1 "ボタン", 2 "内容")
tl_tab() { e2e_click $E2E_WID $((TL_W - 95 + 21 + ($1 - 1) * 41)) 8; }

# tl_field_at TOP: "x y" of the middle of the field whose top is TOP.
tl_field_at() { echo "$((TL_W - 28)) $(($1 + 9))"; }

# tl_listed_skins: the packages as the dialog lists them (directory order,
# folders not starting with "."), from TL_SKINS (the staged skin root).
tl_listed_skins()
{
    local n root=${TL_SKINS:-$E2E_PROG/skin}
    while IFS= read -r n; do
        case $n in .*) continue ;; esac
        [ -d "$root/$n" ] && [ ! -L "$root/$n" ] && echo "$n"
    done < <(ls -U -a "$root")
}

# tl_open_dialog: the toolbar's open button; sets TL_DIALOG.
tl_open_dialog()
{
    e2e_click $E2E_WID 10 10
    e2e_wait_for "the open-skin dialog" 'TL_DIALOG=$(e2e_windows $E2E_PID | grep -vx "$E2E_WID" | head -1); [ -n "$TL_DIALOG" ]'
    e2e_settle 0.3
}

# tl_row_centre ROW: "x y" of a row of the dialog's list (0 first).
tl_row_centre() { echo "60 $((TL_ROW_TOP + $1 * TL_ROW_HEIGHT + TL_ROW_HEIGHT / 2))"; }
TL_ROW_TOP=${TL_ROW_TOP:-12}
TL_ROW_HEIGHT=${TL_ROW_HEIGHT:-14}

# The dialog's buttons, in its own pixels.
TL_OPEN_BUTTON="104 208"
TL_CANCEL_BUTTON="190 208"

# tl_row_of NAME: the row of a package in the dialog's list.
tl_row_of()
{
    local row=0 n
    while IFS= read -r n; do
        [ "$n" = "$1" ] && { echo $row; return 0; }
        row=$((row + 1))
    done < <(tl_listed_skins)
    e2e_fail "package $1 is not listed"
}

# tl_open_skin NAME: through the dialog with a double click on its row.
tl_open_skin()
{
    local x y
    tl_open_dialog
    read -r x y < <(tl_row_centre "$(tl_row_of "$1")")
    e2e_dblclick "$TL_DIALOG" "$x" "$y"
    tl_wait_dialog_closed
}

tl_wait_dialog_closed()
{
    e2e_wait_for "the dialog to close" '! e2e_windows $E2E_PID | grep -qx "$TL_DIALOG"'
    e2e_settle 0.3
}

# e2e_wait_named PID TITLE: sets E2E_W to the visible window of PID with TITLE.
e2e_wait_named()
{
    E2E_WANT_PID=$1 E2E_WANT_TITLE=$2
    e2e_wait_for "window \"$2\"" 'E2E_W=$(xdotool search --all --onlyvisible --pid $E2E_WANT_PID --name "^$E2E_WANT_TITLE\$" 2>/dev/null | head -1); [ -n "$E2E_W" ]'
}

# choose_file BUTTON_X BUTTON_Y PATH [WINDOW]: a "参照" button (of WINDOW, else
# $MAIN; the dialog belongs to $TAILORA), then the path pasted into the file
# dialog's name box (it has the focus as the dialog opens) and Return.
choose_file()
{
    e2e_click "${4:-$MAIN}" "$1" "$2"
    e2e_wait_named $TAILORA Open
    local fd=$E2E_W
    e2e_key "$fd" ctrl+a
    e2e_paste "$fd" "$3"
    e2e_key "$fd" Return
    e2e_wait_hidden $TAILORA "$fd"
}
