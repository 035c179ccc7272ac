#!/bin/sh
# Starts the program on the X server of $DISPLAY, waits for its window to
# appear, then closes it with its own exit button.
set -eu
program="$1"
# A settings folder of its own: the window opens at its first start's size
# and place, and the user's saved ones stay untouched.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$XDG_CONFIG_HOME"' EXIT

window=$(timeout 30 xdotool search --sync --name '^Pelnaro$' | head -n 1 || true)
if [ -z "$window" ]; then
    echo "the window did not appear"
    exit 1
fi
echo "window $window appeared"
# The exit button sits at the left end of the tool bar. A window under load
# may take its first input late: the click is repeated until the program ends.
clicks=0
while kill -0 "$pid" 2>/dev/null; do
    clicks=$((clicks + 1))
    if [ "$clicks" -gt 10 ]; then
        echo "the program did not end after its exit button"
        exit 1
    fi
    sleep 0.5
    xdotool mousemove --window "$window" 24 14 click 1 2>/dev/null || true
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 30 ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
done
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
wait "$pid"
echo "closed by its exit button"
