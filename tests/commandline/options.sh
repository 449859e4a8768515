#!/usr/bin/env bash
# The program's command line, as a Debian user meets it, with no display:
# --help and --version print and exit 0; ratios print their answers and the
# words on them (exit 1 where one has none), never with a number of 20
# digits; --swaras prints a raga's, a thaat's or the 22 shrutis' swaras at Sa
# (exit 1 for a name unknown, with the names known); --listen prints a
# recording's readout, from each format it reads; an unknown option is an
# error, with a short usage line and exit status 2; the window alone needs a
# desktop, and says so in one line.
# --listen with --picture draws the recording's trace with no display at all,
# as PNG or SVG, the pitch at its swara's height.
#   options.sh PROGRAM VERSION WRITERECORDINGS
set -uo pipefail
program=$1 version=$2 writer=$3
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
check "--help tells --listen" 0 "--listen <file>" "${nodisplay[@]}" "$program" --help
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

# The swaras of a raga, a thaat or the 22 shrutis, at the Sa given or the
# user's own, with the user's shrutis.
check "--help tells --swaras" 0 "veltrane --swaras bhairav --sa 220" "${nodisplay[@]}" "$program" --help
check "a raga's swaras at Sa 220" 0 "Komal Re   2 (lower)   256/243    90.22  231.77    -9.78" \
    "${nodisplay[@]}" "$program" --swaras bhairav --sa 220
check "its aaroh, marked" 0 $'Aaroh: Sa R\xcc\xb2e\xcc\xb2 Ga Ma Pa D\xcc\xb2h\xcc\xb2a\xcc\xb2 Ni S\xcc\x87a' \
    "${nodisplay[@]}" "$program" --swaras bhairav
check "a name as musicians type it" 0 "Bhairavi, of Bhairavi thaat: no swara varjit" \
    "${nodisplay[@]}" "$program" --swaras Bhairvi
check "its varjit swaras" 0 "Bhupali, of Kalyan thaat: Ma and Ni varjit" \
    "${nodisplay[@]}" "$program" --swaras bhoop
check "a thaat" 0 $'M\xcc\x8da     Tivra Ma  12 (lower)  45/32   590.22  367.92    -9.78' \
    "${nodisplay[@]}" "$program" --swaras "kalyan thaat"
check "the 22 shrutis" 0 "22 (higher)  243/128  1109.78  496.69    +9.78" \
    "${nodisplay[@]}" "$program" --swaras shrutis
check "an unknown name" 1 "no raga or thaat is called \"xyz\"; the names known are:" \
    "${nodisplay[@]}" "$program" --swaras xyz
check "the names it knows" 1 "Puriya Dhanashree, Rageshree" "${nodisplay[@]}" "$program" --swaras xyz
check "a Sa out of range" 2 "--sa takes a frequency from 20 to 2000 Hz, not \"5\"" \
    "${nodisplay[@]}" "$program" --swaras yaman --sa 5
check "a Sa that is no number" 2 "--sa takes a frequency from 20 to 2000 Hz, not \"abc\"" \
    "${nodisplay[@]}" "$program" --swaras yaman --sa abc
check "--sa alone" 2 "--sa goes with --swaras or --listen FILE" "${nodisplay[@]}" "$program" --sa 220
check "--swaras with ratios" 2 "--swaras takes no ratios" "${nodisplay[@]}" "$program" --swaras yaman 3/2
own=$(mktemp -d)
mkdir -p "$own/veltrane"
printf '[Sa]\nfrequency=138.59\nreferenceA4=440\n[Shrutis]\nbhairav\\komal-re=16/15\n' > "$own/veltrane/veltrane.conf"
check "the user's Sa and shrutis" 0 "Komal Re   3 (higher)  16/15    111.73  147.83   +11.73" \
    env XDG_CONFIG_HOME="$own" "${nodisplay[@]}" "$program" --swaras bhairav
rm -rf "$own"

# A recording: 0.3 s of silence, Pa from Sa C#3 for 1.2 s, then silence,
# in each format. Its lines: nothing, then Pa held, then nothing again.
recordings=$XDG_CONFIG_HOME/recordings
mkdir -p "$recordings"
"$writer" "$recordings" || { echo "FAIL: the recordings could not be written"; exit 1; }
for kind in wav flac ogg mp3; do
    check "--listen reads $kind" 0 "Hz  +702.0 cents  Pa +0.0" \
        "${nodisplay[@]}" "$program" --listen "$recordings/tone.$kind" --sa 138.5913
    output=$("${nodisplay[@]}" "$program" --listen "$recordings/tone.$kind" --sa 138.5913)
    # Silence, Pa from within a tenth of a second of its onset, and silence
    # again; every pitched line reads Pa within a cent (as the readout
    # settles, or as a lossy format leaves it), none moving.
    if ! awk -v kind="$kind" '
        { time = $1 + 0 }
        $3 == "—" { if (time > 0.4 && time < 1.5) { print kind ": nothing at " time; bad = 1 }
                          if (time > 1.6) ended = 1; next }
        { if (time < 0.3 || time > 1.6) { print kind ": a pitch at " time; bad = 1 }
          if (time < 0.4) early = 1
          cents = $5; sub(/−/, "-", cents)
          if (cents < 701 || cents > 703 || /moving/) { print kind ": " $0; bad = 1 } }
        END { if (!early || !ended) { print kind ": not read from its onset to its end"; bad = 1 }
              exit bad }' <<< "$output"; then
        echo "FAIL: --listen $kind, output:"
        echo "$output"
        failed=1
    fi
done
check "--listen from the user's Sa" 0 "207.89 Hz  −398.1 cents  Mandra Komal Dha −11.8" \
    "${nodisplay[@]}" "$program" --listen "$recordings/tone.wav"
check "--listen --csv" 0 "seconds,hertz,cents,swara,offset,moving" \
    "${nodisplay[@]}" "$program" --listen "$recordings/tone.flac" --csv --sa 138.5913
check "a CSV row" 0 ",207.887,701.9" \
    "${nodisplay[@]}" "$program" --listen "$recordings/tone.flac" --csv --sa 138.5913
check "a CSV row for nothing heard" 0 ",,,,," \
    "${nodisplay[@]}" "$program" --listen "$recordings/tone.flac" --csv --sa 138.5913
echo "not a recording" > "$recordings/text.wav"
check "--listen a file that is no recording" 1 "text.wav: Format not recognised" \
    "${nodisplay[@]}" "$program" --listen "$recordings/text.wav"
check "--listen a missing file" 1 "missing.flac: System error : No such file or directory" \
    "${nodisplay[@]}" "$program" --listen "$recordings/missing.flac"
head -c 200000 "$recordings/tone.wav" > "$recordings/cut.wav"
check "--listen a recording cut short" 0 "Pa" \
    "${nodisplay[@]}" "$program" --listen "$recordings/cut.wav" --sa 138.5913
check "--sa out of range" 2 "--sa 5: Sa is a frequency from 20 to 2000 Hz" \
    "${nodisplay[@]}" "$program" --listen "$recordings/tone.wav" --sa 5
check "--sa that is no number" 2 "--sa abc: Sa is a frequency" \
    "${nodisplay[@]}" "$program" --listen "$recordings/tone.wav" --sa abc
check "--csv without --listen" 2 "--csv goes with --listen FILE" \
    "${nodisplay[@]}" "$program" --csv
check "--listen with a ratio" 2 "--listen takes one recording and no ratios" \
    "${nodisplay[@]}" "$program" --listen "$recordings/tone.wav" 3/2
check "--listen without a file" 2 "Missing value after '--listen'" \
    "${nodisplay[@]}" "$program" --listen

# The recording's trace in a picture, with no display at all; read back by
# check_picture.py.
pictures=$XDG_CONFIG_HOME/pictures
mkdir -p "$pictures"
check "--picture draws the recording" 0 "" \
    "${nodisplay[@]}" "$program" --listen "$recordings/tone.wav" --sa 138.5913 --picture "$pictures/tone.png"
check "--picture as SVG" 0 "" \
    "${nodisplay[@]}" "$program" --listen "$recordings/tone.flac" --sa 138.5913 --picture "$pictures/tone.svg"
checker=$(dirname "$0")/check_picture.py
check "the pitch at Pa's height in the PNG" 0 "the pitch at y" \
    python3 "$checker" "$pictures/tone.png" 701.955
check "the SVG, its caption in its text" 0 "an SVG of" \
    python3 "$checker" "$pictures/tone.svg" "tone.flac · Sa C♯3 (kali 1, 138.59 Hz)"
check "--picture of a file that is no recording" 1 "text.wav: Format not recognised" \
    "${nodisplay[@]}" "$program" --listen "$recordings/text.wav" --picture "$pictures/text.png"
if [ -e "$pictures/text.png" ]; then
    echo "FAIL: a picture was written of a file that is no recording"
    failed=1
fi
check "--picture into a folder that is not there" 1 "missing/tone.png: " \
    "${nodisplay[@]}" "$program" --listen "$recordings/tone.wav" --picture "$pictures/missing/tone.png"
check "--picture without --listen" 2 "--picture goes with --listen FILE" \
    "${nodisplay[@]}" "$program" --picture "$pictures/tone.png"
check "--picture with --csv" 2 "--csv and --picture go one at a time" \
    "${nodisplay[@]}" "$program" --listen "$recordings/tone.wav" --csv --picture "$pictures/tone.png"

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
