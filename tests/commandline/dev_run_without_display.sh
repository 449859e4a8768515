#!/usr/bin/env bash
# The README's run command with no display: it says so at once, with advice,
# and exits 1 before installing or building anything (cmake, apt-get and
# dpkg-query here only tell on themselves).
#   dev_run_without_display.sh SOURCE_DIR
set -uo pipefail
fakes=$(mktemp -d)
trap 'rm -rf "$fakes"' EXIT
for tool in cmake apt-get dpkg-query sudo; do
    printf '#!/bin/sh\necho "%s was called"\nexit 1\n' "$tool" > "$fakes/$tool"
    chmod +x "$fakes/$tool"
done
output=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$fakes:$PATH" bash "$1/scripts/dev.sh" run 2>&1)
status=$?
echo "$output"
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1"; exit 1; }
grep -q "there is no display here" <<< "$output" || { echo "FAIL: it does not say why"; exit 1; }
grep -q "ssh -X" <<< "$output" || { echo "FAIL: no advice on where to run it"; exit 1; }
! grep -q "was called" <<< "$output" || { echo "FAIL: it installed or built first"; exit 1; }
echo "ok: no display is said at once"
