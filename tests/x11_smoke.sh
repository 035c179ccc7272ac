#!/bin/sh
# Starts the program on the X server of $DISPLAY, waits for its window to
# appear, then closes it with its own exit button.
set -eu
program="$1"
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 30 xdotool search --sync --name '^Pelnaro$' | head -n 1 || true)
if [ -z "$window" ]; then
    echo "the window did not appear"
    exit 1
fi
echo "window $window appeared"
sleep 0.5
# The exit button sits at the left end of the tool bar.
xdotool mousemove --window "$window" 24 14 click 1

tries=0
while kill -0 "$pid" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "the program did not end after its exit button"
        exit 1
    fi
    sleep 0.1
done
trap - EXIT
wait "$pid"
echo "closed by its exit button"
