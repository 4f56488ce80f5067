#!/bin/sh
# The window reopens exactly where it was closed under a window manager: started in a private
# X server (Xvfb) with openbox, moved, ended (SIGTERM, as a logout ends it), then started three
# times more; each time the window stands where it stood before, and the stored place stays the
# same. A place stored off every screen comes back onto the screen.
# Usage: window_place_test.sh BUILD_DIR (holding celes and celes-window). Skips (77) without
# Xvfb, openbox, xdotool or xwininfo.
set -u
bin="$1"
for tool in Xvfb openbox xdotool xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb=""
wm=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
mkdir -m 700 "$work/run"
settings="$work/config/TRX/celes/settings.ini"

# A display of its own: Xvfb picks a free number and writes it.
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "Xvfb did not start"
    sleep 0.1
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
openbox >"$work/openbox.log" 2>&1 &
wm=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "openbox did not start"
    sleep 0.1
done

win=""
# Starts the window and waits until it is shown and has stopped moving.
start() {
    "$bin/celes" >>"$work/celes.log" 2>&1 &
    pid=$!
    win=""
    tries=0
    while [ -z "$win" ]; do
        tries=$((tries + 1))
        [ $tries -gt 300 ] && fail "no window within 30 s"
        sleep 0.1
        win=$(xdotool search --onlyvisible --name '^Celes$' 2>/dev/null | head -n 1)
    done
    settle
}
# The inside's top left corner on the screen, "X Y".
place() {
    xwininfo -id "$win" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}
settle() {
    last=""
    now=$(place)
    tries=0
    while [ "$now" != "$last" ]; do
        tries=$((tries + 1))
        [ $tries -gt 50 ] && fail "the window keeps moving"
        sleep 0.3
        last="$now"
        now=$(place)
    done
}
stop() {
    kill -TERM "$pid"
    wait "$pid" || fail "the window did not end cleanly"
    pid=""
}
stored() {
    awk -F= '/^\[/ {s = $0} s == "[WINDOW]" && ($1 == "X" || $1 == "Y") {printf "%s=%s ", $1, $2}' "$settings"
}

start
xdotool windowmove "$win" 1 20
settle
first=$(place)
stop
firstStored=$(stored)
echo "closed at $first (stored $firstStored)"
for run in 1 2 3; do
    start
    now=$(place)
    echo "start $run: at $now"
    [ "$now" = "$first" ] || fail "start $run opened at $now, not at $first where it was closed"
    stop
    [ "$(stored)" = "$firstStored" ] || fail "start $run stored $(stored), not $firstStored"
done

# A place on a screen that is gone (far right and below): the window comes back wholly onto this one.
sed -i -e 's/^X=.*/X=5000/' -e 's/^Y=.*/Y=4000/' "$settings"
start
set -- $(place)
size=$(xwininfo -id "$win" | awk '/^  Width/ {w = $NF} /^  Height/ {h = $NF} END {print w, h}')
stop
w=${size% *}
h=${size#* }
[ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + w)) -le 1280 ] && [ $(($2 + h)) -le 800 ] ||
    fail "a place off the screen opened at $1 $2 (size $size), not on the 1280x800 screen"
echo "a place off the screen opened at $1 $2"
echo "PASS"
