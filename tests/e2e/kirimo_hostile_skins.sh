# Skin packages come from other people. Each hostile package is started for
# real: a window within 2 s, memory within 1.2 times that of a normal skin,
# and SIGTERM ends the program. (A FIFO opened plainly blocks start-up in
# open(), a link to /dev/zero read whole grows set.ini until allocation
# fails, a pixel bomb decoded costs hundreds of megabytes and a window too
# large to use.)
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_x
e2e_stage Standard
e2e_need_program Kirimo

NORMAL="$E2E_PROG/skin/Standard"
OUTSIDE="$E2E_TMP/outside"
mkdir -p "$OUTSIDE"
# Outside the package, a picture of a size no skin here has: the window would
# take it if it were read.
convert -size 500x400 xc:red "BMP3:$OUTSIDE/elsewhere.bmp" || e2e_fail "convert"

# hostile NAME: a copy of the normal skin, to be spoiled by the caller.
hostile()
{
    cp -rp "$NORMAL" "$E2E_PROG/skin/$1"
    echo "$E2E_PROG/skin/$1"
}

p=$(hostile fifo-picture); rm "$p/back.bmp"; mkfifo "$p/back.bmp"
p=$(hostile fifo-setini); rm "$p/set.ini"; mkfifo "$p/set.ini"
p=$(hostile link-outside); rm "$p/back.bmp"; ln -s "$OUTSIDE/elsewhere.bmp" "$p/back.bmp"
p=$(hostile zero-setini); rm "$p/set.ini"; ln -s /dev/zero "$p/set.ini"
p=$(hostile big-setini); head -c 10000000 /dev/zero | tr '\0' 'x' >>"$p/set.ini"
p=$(hostile pixel-bomb)
# A GIF whose header and frame claim 5600 x 5600 pixels, in 39 bytes.
printf 'GIF89a\xe0\x15\xe0\x15\x80\x00\x00\x00\x00\x00\xff\xff\xff\x2c\x00\x00\x00\x00\xe0\x15\xe0\x15\x00\x02\x01\x2c\x00;' >"$p/bomb.gif"
{ printf 'bomb.gif\r\n'; tail -n +2 "$NORMAL/set.ini"; } >"$p/set.ini"

rss_kb() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status"; }

# run SKIN: starts Kirimo on the skin; sets MS (launch to first window), RSS
# (kB, once started) and W H (the main window's size); then SIGTERM.
run()
{
    e2e_write_settings ピッ.wav "$1"
    local t0
    t0=$(date +%s%N)
    e2e_launch "$E2E_PROG/Kirimo"
    e2e_wait_window $E2E_PID 10
    MS=$((($(date +%s%N) - t0) / 1000000))
    e2e_settle 1
    e2e_main_window $E2E_PID
    e2e_geometry $E2E_WID
    W=$GW H=$GH
    RSS=$(rss_kb $E2E_PID)
    e2e_shot "$1" >/dev/null
    kill -TERM $E2E_PID
    e2e_check "$1: SIGTERM ends it" e2e_wait_exit $E2E_PID 5
    e2e_log "$1: window after ${MS} ms, ${W}x${H}, VmRSS ${RSS} kB"
}

run Standard
BASE_RSS=$RSS
for skin in fifo-picture fifo-setini link-outside zero-setini big-setini pixel-bomb; do
    run $skin
    e2e_check "$skin: a window within 2 s (${MS} ms)" test "$MS" -le 2000
    e2e_check "$skin: memory within 1.2 times a normal skin's ($RSS kB, normal $BASE_RSS kB)" \
        test $((RSS * 10)) -le $((BASE_RSS * 12))
    if [ $skin = link-outside ]; then
        e2e_check "$skin: the picture outside was not read (${W}x${H})" test "$W" != 502
    fi
done
