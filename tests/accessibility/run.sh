#!/usr/bin/env bash
# Starts a private X server, a private D-Bus session and the AT-SPI registry,
# then reads Veltrane's accessibility tree as a screen reader would.
#   run.sh PROGRAM
# Exit 77 (skipped) when a tool is missing; a program that dies is a failure.
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool dbus-run-session /usr/bin/python3; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# A private runtime directory, so that parallel runs share no bus.
runtime=$(mktemp -d)
chmod 700 "$runtime"
. "$here/../../scripts/xvfb.sh"
start_private_xvfb
trap 'stop_private_xvfb; rm -rf "$runtime"' EXIT

# Settings of its own too: the program reads none of the user's.
export XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=0 PYTHONPATH="$here/.."
status=0
dbus-run-session -- /usr/bin/python3 "$here/read_answer.py" "$program" || status=$?
exit "$status"
