# One data folder on two computers through a real sync tool: two Syncthing
# instances on this machine, one Kirimo on each folder. An entry typed on A
# shows in B's running window; a memo edited on both sides while the link is
# down leaves both texts (one in Syncthing's conflict copy), and each Kirimo
# tells its user of the copy. No data file is ever half-written on either
# side, checked after each step.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sync_lib.sh"
e2e_init "$@"
e2e_start_x
e2e_stage
e2e_need_program Kirimo
SKIN=$(e2e_default_skin)
e2e_write_settings ピッ.wav "$SKIN"
DATA_A=$E2E_DATA
PROG_B="$E2E_TMP/二台目/きりも"
DATA_B="$PROG_B/データファイル"
mkdir -p "$PROG_B"
cp -a "$E2E_PROG/." "$PROG_B/"
# B's folder starts empty: everything it holds comes through the sync tool.
rm -f "$DATA_B"/*
MONTH=2001年5月.dat
MEMO=2001年5月23日.dat

sync_pair "$DATA_A" "$DATA_B"
e2e_wait_for "A's settings and sounds on B" 'cmp -s "$DATA_A/Yomelo.ini" "$DATA_B/Yomelo.ini" && sync_idle'

# Whole files only: every month file (a copy of one too) has its 31 rows,
# every memo its text, each line ended by CR LF; Yomelo.ini its five lines.
sync_whole()
{
    python3 - "$DATA_A" "$DATA_B" <<'PY'
import os, re, sys
bad = []
for folder in sys.argv[1:]:
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if not os.path.isfile(path) or name.startswith("."):
            continue
        data = open(path, "rb").read()
        lines = data.split(b"\r\n")
        if re.match(r"^\d+年\d+月(\.sync-conflict-.*|\s\(.*\))?\.dat$", name):
            ok = data.endswith(b"\r\n") and len(lines) == 32 and all(b"\n" not in l for l in lines)
        elif re.match(r"^\d+年\d+月\d+日", name):
            ok = data.endswith(b"\r\n") and len(data) > 2
        elif name == "Yomelo.ini":
            ok = data.endswith(b"\r\n") and len(lines) == 6
        else:
            continue
        if not ok:
            bad.append(path)
for b in bad:
    print("not whole:", b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
}

e2e_launch --faketime '2001-05-23 10:00:00' "$E2E_PROG/Kirimo"
PID_A=$E2E_PID LOG_A=$E2E_LOG
e2e_wait_window $PID_A
e2e_settle 0.5
e2e_main_window $PID_A || e2e_fail "no window of A"
WA=$E2E_WID
e2e_launch --faketime '2001-05-23 10:00:00' "$PROG_B/Kirimo"
PID_B=$E2E_PID LOG_B=$E2E_LOG
e2e_wait_window $PID_B
e2e_settle 0.5
e2e_main_window $PID_B || e2e_fail "no window of B"
WB=$E2E_WID
# Side by side, so that each click reaches its own window.
xdotool windowmove "$WA" 0 0
xdotool windowmove "$WB" 640 0
e2e_settle 0.5
read -r ex ey < <(e2e_skin_pair "$SKIN" 2)
read -r mx my < <(e2e_skin_pair "$SKIN" 4)

# The text of a box of a running window, as a user would copy it.
box_text()
{
    e2e_click "$1" "$2" "$3"
    e2e_key "$1" ctrl+a ctrl+c
    xclip -selection clipboard -o 2>/dev/null
}

# 1. Typed on A: on B's disk and in B's window within the sync time.
e2e_click "$WA" $((ex + 6)) $((ey + 6))
e2e_paste "$WA" "Aから 10時"
e2e_wait_for "A's entry on B's disk" 'grep -q "23日 Aから 10時" <(iconv -f CP932 -t UTF-8 "$DATA_B/$MONTH" 2>/dev/null)'
e2e_wait_for "A's entry in B's window" '[ "$(box_text "$WB" $((ex + 6)) $((ey + 6)))" = "Aから 10時" ]'
e2e_shot b-shows-a "$WB" >/dev/null
e2e_check "whole files after the first sync" sync_whole
# The lock in each data folder still keeps a second Kirimo off that folder
# on its computer, now that the sync tool has seen both folders' files.
e2e_launch "$PROG_B/Kirimo"
e2e_wait_exit $E2E_PID || e2e_fail "a second Kirimo ran beside B on B's folder"
e2e_check "the second start on B's folder ended at once (status $E2E_RC)" test "$E2E_RC" = 0
e2e_check "B still runs" e2e_alive $PID_B
# Asked forward, B may have come back where it first stood.
e2e_main_window $PID_B && WB=$E2E_WID
xdotool windowmove "$WB" 640 0
e2e_settle 0.5

# 2. The same memo edited on both sides while the link is down.
e2e_wait_for "both sides idle" sync_idle
sync_pause
e2e_click "$WA" $((mx + 6)) $((my + 6))
e2e_paste "$WA" "Aのメモ"
e2e_click "$WB" $((mx + 6)) $((my + 6))
e2e_paste "$WB" "Bのメモ"
e2e_wait_for "each side's memo saved" \
    'iconv -f CP932 "$DATA_A/$MEMO" 2>/dev/null | grep -q Aのメモ && iconv -f CP932 "$DATA_B/$MEMO" 2>/dev/null | grep -q Bのメモ'
e2e_check "whole files with the link down" sync_whole
sync_scan
sync_resume
e2e_wait_for "a conflict copy on both sides" \
    'ls "$DATA_A" | grep -q "^2001年5月23日\.sync-conflict-" && ls "$DATA_B" | grep -q "^2001年5月23日\.sync-conflict-" && sync_idle'
e2e_check "whole files after the conflict" sync_whole
for side in A B; do
    data=DATA_$side
    both=$(cat "${!data}"/2001年5月23日*.dat | iconv -f CP932 -t UTF-8)
    e2e_check "both memos kept on $side" bash -c '[[ "$1" == *Aのメモ* && "$1" == *Bのメモ* ]]' _ "$both"
done
e2e_wait_for "A tells its user of the conflict copy" 'grep -q "競合ファイル" "$LOG_A"'
e2e_wait_for "B tells its user of the conflict copy" 'grep -q "競合ファイル" "$LOG_B"'
e2e_check "A names the day" grep -q "2001年5月23日のメモ" "$LOG_A"
e2e_check "B names the day" grep -q "2001年5月23日のメモ" "$LOG_B"
# Each window shows the memo its disk holds now: the side whose version lost
# has read the other one in.
winner=$(iconv -f CP932 -t UTF-8 "$DATA_A/$MEMO" | tr -d '\r')
e2e_check "the two memo files agree" cmp "$DATA_A/$MEMO" "$DATA_B/$MEMO"
for side in A B; do
    w=W$side
    e2e_wait_for "$side's window shows '$winner'" '[ "$(box_text "${!w}" $((mx + 6)) $((my + 6)))" = "$winner" ]'
done
e2e_shot a-after-conflict "$WA" >/dev/null
e2e_shot b-after-conflict "$WB" >/dev/null
e2e_check "no conflict copy was removed" test "$(ls "$DATA_A" | grep -c sync-conflict)" -ge 1

# 3. Both end; what is on disk is whole and the same on both sides.
E2E_WID=$WA E2E_PID=$PID_A e2e_kirimo_close "$SKIN"
E2E_WID=$WB E2E_PID=$PID_B e2e_kirimo_close "$SKIN"
e2e_wait_for "both sides idle at the end" sync_idle
e2e_check "whole files at the end" sync_whole
e2e_check "the same files on both sides" \
    bash -c 'diff <(cd "$1" && sha256sum -- *.dat *.ini | sort) <(cd "$2" && sha256sum -- *.dat *.ini | sort)' _ "$DATA_A" "$DATA_B"
