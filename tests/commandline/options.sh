#!/usr/bin/env bash
# The program's options, as a Debian user meets them: --help and --version
# print and exit 0, even with no display; an unknown option or an argument is
# an error, with a short usage line and exit status 2.
#   options.sh PROGRAM VERSION
set -uo pipefail
program=$1 version=$2
failed=0
check() { # WHAT EXPECTED-STATUS EXPECTED-TEXT COMMAND...
    local what=$1 status=$2 text=$3 output actual
    shift 3
    output=$("$@" 2>&1)
    actual=$?
    if [ "$actual" -ne "$status" ] || ! grep -qF -- "$text" <<< "$output"; then
        echo "FAIL: $what: exit $actual (want $status), output:"
        echo "$output"
        failed=1
    else
        echo "ok: $what"
    fi
}
check "--version with no display" 0 "Veltrane $version" env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version
check "-v" 0 "Veltrane $version" env -u DISPLAY -u WAYLAND_DISPLAY "$program" -v
check "--help with no display" 0 "--version" env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help
check "an unknown option" 2 "Usage: veltrane [--help] [--version]" env QT_QPA_PLATFORM=offscreen "$program" --bogus
check "an argument" 2 "Unexpected argument: 5/4" env QT_QPA_PLATFORM=offscreen "$program" 5/4
exit $failed
