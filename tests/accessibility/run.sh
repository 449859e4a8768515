#!/usr/bin/env bash
# Starts a private X server, a private D-Bus session and the AT-SPI registry,
# then reads Veltrane's accessibility tree as a screen reader would.
#   run.sh PROGRAM
# Exit 77 (skipped) when the desktop accessibility bus cannot be had here.
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool dbus-run-session /usr/bin/python3; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# A private runtime directory, so that parallel runs share no bus.
runtime=$(mktemp -d)
chmod 700 "$runtime"
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp > "$runtime/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 50); do xdpyinfo -display ":$display" > /dev/null 2>&1 && break; sleep 0.1; done

export DISPLAY=":$display" XDG_RUNTIME_DIR="$runtime" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=0
exec dbus-run-session -- /usr/bin/python3 "$here/read_answer.py" "$program"
