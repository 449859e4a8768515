#!/usr/bin/env bash
# Runs Veltrane natively on Wayland, with a real keyboard and mouse: a private
# Xvfb, inside it a private Weston on its X11 backend (which passes the X
# server's key and pointer events on to its Wayland clients), a private D-Bus
# session with the AT-SPI registry and a private PulseAudio (started by
# read_wayland.py). Then it uses the
# window with xdotool, reads it as a screen reader would, and saves a
# screenshot of the compositor's output.
#   run.sh PROGRAM SCREENSHOT.png
# Exit 77 (skipped) only when a tool is missing.
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
screenshot=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool weston weston-screenshooter dbus-run-session /usr/bin/python3; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

. "$here/../../scripts/xvfb.sh"
runtime=$(mktemp -d)
chmod 700 "$runtime"
# Settings of its own too: the program reads none of the user's.
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config
trap 'stop_private_xvfb; rm -rf "$runtime"' EXIT
start_private_xvfb

socket=veltrane-test
# No panel and no on-screen keyboard: nothing but the window under test.
cat > "$runtime/weston.ini" << 'INI'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff404040
[input-method]
path=
INI
# --debug offers the screenshot protocol that weston-screenshooter uses.
weston --backend=x11-backend.so --use-pixman --socket="$socket" --debug \
    --config="$runtime/weston.ini" --width=1024 --height=768 > "$runtime/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2> /dev/null || true; wait "$weston_pid" 2> /dev/null || true
      stop_private_xvfb; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.05
done
[ -S "$runtime/$socket" ] || { echo "FAIL: Weston did not start"; cat "$runtime/weston.log"; exit 1; }

# Ctrl+P is heard at a private PulseAudio, where the build has a sound output.
sound=$(cd "$here/../sound" && /usr/bin/python3 -c \
    "import soundserver; print('no' if soundserver.missing_tools('pulseaudio') else 'yes')")
[ -e "$(dirname "$program")/plugins/libveltrane_audio.so" ] || sound=no
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0 PYTHONPATH="$here/../accessibility:$here/../sound:$here/.."
status=0
dbus-run-session -- /usr/bin/python3 "$here/read_wayland.py" "$program" "$screenshot" "$sound" ||
    status=$?
[ "$status" -eq 0 ] || { echo "Weston's log:"; tail -n 20 "$runtime/weston.log"; }
exit "$status"
