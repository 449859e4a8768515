#!/usr/bin/env bash
# The program's command line, as a Debian user meets it, with no display:
# --help and --version print and exit 0; ratios print their answers and the
# words on them (exit 1 where one has none), never with a number of 20
# digits; an unknown option is an error,
# with a short usage line and exit status 2; the window alone needs a
# desktop, and says so in one line.
#   options.sh PROGRAM VERSION
set -uo pipefail
program=$1 version=$2
failed=0
# Sa from a settings folder of the test's own: middle C, as none is stored.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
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
check "--help names the program" 0 "Usage: veltrane [options] [ratio...]" "${nodisplay[@]}" "$program" --help
check "--help tells the answers" 0 "veltrane 3/2 4/3" "${nodisplay[@]}" "$program" --help
check "an unknown option" 2 "Usage: veltrane [--help] [--version]" env QT_QPA_PLATFORM=offscreen "$program" --bogus
check "an unknown option with no display" 2 "Unknown option 'bogus'" "${nodisplay[@]}" "$program" --bogus

check "a ratio with no display" 0 "3/2: 701.96 cents" "${nodisplay[@]}" "$program" 3/2
check "its words" 0 "+0.00 cents from shruti 14 of 22: Pa, 3/2" "${nodisplay[@]}" "$program" 3/2
check "the pitch from Sa" 0 "From Sa middle C (safed 1, 261.63 Hz): G4 +1.96 cents, 392.44 Hz" \
    "${nodisplay[@]}" "$program" 3/2
check "the step between two ratios" 0 \
    "From the last answer, 4/3 (Ma): +203.91 cents, 9/8 (major whole tone)" \
    "${nodisplay[@]}" "$program" 4/3 3/2
check "a misread ratio" 0 "Read as 3/2/3" "${nodisplay[@]}" "$program" "3/2 4/3"
check "a ratio beginning with a minus sign, after --" 1 "-3/2: No answer: a ratio below 0" \
    "${nodisplay[@]}" "$program" -- -3/2
check "a ratio with no answer" 1 "abc: No answer: the entry does not begin with a number" \
    "${nodisplay[@]}" "$program" abc
check "one without an answer among others" 1 "3/2: 701.96 cents" "${nodisplay[@]}" "$program" abc 3/2
if "${nodisplay[@]}" "$program" 3/2 | grep -q "Ctrl+"; then
    echo "FAIL: the answers speak of keys"
    failed=1
fi
# No number no one can read: ratios near a float's top, beyond it, and 2^-60
# and 10^19 as their integers (64-bit exact ratios), each after a step.
if "${nodisplay[@]}" "$program" 3 1e38 1e300 1/1152921504606846976 10000000000000000000 |
    grep -E "[0-9]{20}" | grep -vE "^[0-9/e]+: "; then
    echo "FAIL: a number of 20 digits in the words"
    failed=1
else
    echo "ok: no number of 20 digits in the words"
fi

# The window with no display: one line that says so, never Qt's abort.
one_line() { # WHAT TEXT COMMAND...
    local what=$1 text=$2 output status
    shift 2
    output=$("$@" 2>&1)
    status=$?
    if [ "$status" -ne 1 ] || [ "$(wc -l <<< "$output")" -ne 1 ] || ! grep -qF -- "$text" <<< "$output"; then
        echo "FAIL: $what: exit $status (want 1 and one line), output:"
        echo "$output"
        failed=1
    else
        echo "ok: $what"
    fi
}
one_line "no display" "Veltrane is a desktop program, and there is no display here" \
    "${nodisplay[@]}" "$program"
one_line "a display that is not there" "its display could not be opened (DISPLAY=:9913)" \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9913 "$program"
exit $failed
