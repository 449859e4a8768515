#!/usr/bin/env bash
# Runs Veltrane natively on Wayland: a private Weston on its headless backend,
# a private D-Bus session with the AT-SPI registry, then reads the window as a
# screen reader would and saves a screenshot of the compositor's output.
#   run.sh PROGRAM SCREENSHOT.png
# Weston's headless backend has no keyboard, so keyboard focus is tested on
# X11 (tests/accessibility). Exit 77 (skipped) when Weston or another tool
# is missing.
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
screenshot=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
here=$(cd "$(dirname "$0")" && pwd)

for tool in weston weston-screenshooter dbus-run-session /usr/bin/python3; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
socket=veltrane-test
# --debug offers the screenshot protocol that weston-screenshooter uses.
weston --backend=headless-backend.so --use-pixman --socket="$socket" --debug \
    --width=1024 --height=768 --idle-time=0 > "$runtime/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2> /dev/null || true; wait "$weston_pid" 2> /dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.05
done
[ -S "$runtime/$socket" ] || { echo "FAIL: Weston did not start"; cat "$runtime/weston.log"; exit 1; }

export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0 PYTHONPATH="$here/../accessibility:$here/.."
status=0
dbus-run-session -- /usr/bin/python3 "$here/read_wayland.py" "$program" "$screenshot" || status=$?
exit "$status"
