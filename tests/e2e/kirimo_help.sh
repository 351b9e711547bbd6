# Help on a machine without a handler for text files: the desktop's handler
# starts and fails (as xdg-open does when it finds no program), and the help
# file still opens, in a read-only window of Kirimo's own, without the main
# window waiting. When a later viewer works, that one shows it instead.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"

# Stand-ins for the desktop's viewers, each noting that it ran. Kirimo finds
# them under the names it looks for on its PATH, which holds nothing else.
STUBS="$E2E_TMP/viewers"
mkdir -p "$STUBS"
cat >"$STUBS/nohandler" <<EOF
#!/bin/sh
echo nohandler >>"$STUBS/ran"
echo '/usr/bin/xdg-open: 882: x-terminal-emulator: not found' >&2
exit 4
EOF
cat >"$STUBS/editor" <<EOF
#!/bin/sh
printf 'editor %s\n' "\$1" >>"$STUBS/ran"
EOF
chmod +x "$STUBS/nohandler" "$STUBS/editor"
ran() { cat "$STUBS/ran" 2>/dev/null; }

read -r IY IX < <(e2e_skin_pair "$SKIN" 15)
open_help()
{
    e2e_click_button $E2E_WID "$SKIN" 26 12
    e2e_settle 0.3
    e2e_click $E2E_WID $((IX + 16)) $((IY + 16))
}
# HELP: the visible window of Kirimo named after the help file.
help_window()
{
    local w
    HELP=""
    for w in $(xdotool search --onlyvisible --pid $E2E_PID --name 'ヘルプ' 2>/dev/null); do
        [ "$(xdotool getwindowname "$w")" = ヘルプ.txt ] && HELP=$w
    done
    [ -n "$HELP" ]
}

# viewers_on_path NAME=STUB...: sets VIEWERS to a new folder for Kirimo's
# PATH holding only these stubs, each under the name of a program Kirimo tries.
viewers_on_path()
{
    local pair
    VIEWERS="$E2E_TMP/path.$RANDOM"
    mkdir -p "$VIEWERS"
    for pair in "$@"; do
        ln -s "$STUBS/${pair#*=}" "$VIEWERS/${pair%%=*}"
    done
}

# Only a handler that fails: Kirimo's own window.
viewers_on_path xdg-open=nohandler
e2e_kirimo_start --faketime '2001-05-23 11:59:57' --path "$VIEWERS"
open_help
e2e_wait_for "the help window" help_window 10
e2e_check "the failing handler was tried first" test "$(ran)" = nohandler
e2e_shot help "$HELP" >/dev/null
e2e_geometry "$HELP"
e2e_check "the help window is a window to read in (${GW}x$GH)" test "$GW" -ge 400 -a "$GH" -ge 300
# It holds the text: far from a blank page (the text is dark on light).
dark=$(convert "$E2E_SHOTS/help.png" -colorspace Gray -threshold 50% -format '%[fx:int(1000*(1-mean))]' info:)
e2e_check "the help window shows text ($dark per mille dark)" test "$dark" -ge 5
# Typing does not change the help file's text on screen.
before=$(md5sum <"$E2E_SHOTS/help.png")
e2e_type "$HELP" "xyz"
e2e_shot help-typed "$HELP" >/dev/null
e2e_check "the help window is read-only" test "$(md5sum <"$E2E_SHOTS/help-typed.png")" = "$before"
# The main window went on working meanwhile: the panels still switch.
e2e_click_button $E2E_WID "$SKIN" 18 4
e2e_check "Kirimo runs on" e2e_alive $E2E_PID
# Esc closes it, as it closes a dialog.
e2e_key "$HELP" Escape
e2e_wait_hidden $E2E_PID "$HELP"
e2e_kirimo_close "$SKIN"

# A handler that fails, then an editor that works: no window of our own.
rm -f "$STUBS/ran"
viewers_on_path xdg-open=nohandler gedit=editor
e2e_kirimo_start --faketime '2001-05-23 11:59:57' --path "$VIEWERS"
open_help
e2e_wait_for "the editor" '[ "$(ran | wc -l)" -ge 2 ]' 10
e2e_check "then the editor, with the help file's whole path" \
    test "$(ran)" = "nohandler
editor $E2E_PROG/ヘルプ.txt"
e2e_settle 1
e2e_check "no window of our own when an editor shows it" eval '! help_window'
e2e_kirimo_close "$SKIN"
