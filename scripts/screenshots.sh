#!/usr/bin/env bash
# Makes the screenshots in docs/ from the real program on a private X server:
# an answer, the help panel, the same at scale factor 2, the answer's tooltip
# and menu, the chooser of Sa, a dark theme, a misread answer with its mark
# and its words, the words on 5/4 after 4/3 from Sa C#3, the Swaras window on
# Bhairav at that Sa, and the Practice window hearing a phrase sung, zoomed
# in, and practising Bhairav (scripts/practice_screenshot.py and
# raga_practice_screenshot.py, at a private PulseAudio), and looking back at
# a kept session (tests/practice/session_snapshot.cpp). The program
# keeps its settings in a folder of the script's own, so that Sa is middle C.
#   bash scripts/screenshots.sh [OUTDIR]      (default docs)
# Needs the everyday build (bash scripts/dev.sh test makes it) and
# xvfb xdotool x11-utils imagemagick, and for the Practice window pulseaudio,
# pulseaudio-utils and python3-numpy.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs}
mkdir -p "$out"
cmake --build build --target veltrane dark_snapshot session_snapshot > /dev/null

. scripts/xvfb.sh
start_private_xvfb
export QT_QPA_PLATFORM=xcb
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
trap 'stop_private_xvfb; rm -rf "$config"' EXIT

# shoot PREFIX [ENV...]: types 3/2 and Enter, saves PREFIX-answer.png, opens
# the help with F1, saves PREFIX-help.png. The pointer stays off the window
# until the last shot, the answer's tooltip (a window of its own, which would
# otherwise be caught half-painted in the others).
shoot() {
    local prefix=$1 program window
    shift
    xdotool mousemove 1270 1010
    env "$@" build/veltrane > /dev/null 2>&1 &
    program=$!
    window=$(xdotool search --sync --onlyvisible --name '^Veltrane$' | head -n 1)
    xdotool windowfocus --sync "$window"
    sleep 0.3
    xdotool type --delay 40 '3/2'
    xdotool key Return
    sleep 0.3
    import -window "$window" "$prefix-answer.png"
    xdotool key F1
    sleep 0.5
    import -window "$window" "$prefix-help.png"
    if [ "$prefix" = "$out/veltrane" ]; then
        xdotool key alt+c
        sleep 0.5
        xdotool mousemove --window "$window" 140 36 sleep 0.1 mousemove_relative 1 1
        sleep 2
        import -window root -crop 580x232+90+185 +repage "$prefix-tooltip.png"
        xdotool click 3 # the answer's menu: Copy, Copy details, Play, Play against equal temperament
        sleep 0.7
        import -window root -crop 560x170+90+185 +repage "$prefix-menu.png"
        xdotool key Escape
        xdotool key ctrl+s # the chooser of Sa, with 140 Hz typed in: C#3 +18 cents
        sleep 0.7
        xdotool key alt+f ctrl+a
        xdotool type --delay 40 '140'
        sleep 0.3
        import -window "$(xdotool search --sync --onlyvisible --name '^Set Sa$' | head -n 1)" "$out/veltrane-sa.png"
        xdotool key Escape
    fi
    kill "$program"
    wait "$program" 2> /dev/null || true
}

# words NAME CROP ENTRY...: enters each ENTRY in turn (Ctrl+A, the text,
# Enter), shows the words on the last with Ctrl+I and saves NAME.png, cropped
# to CROP around the window and the words beside it.
words() {
    local name=$1 crop=$2 program window entry
    shift 2
    xdotool mousemove 1270 1010
    build/veltrane > /dev/null 2>&1 &
    program=$!
    window=$(xdotool search --sync --onlyvisible --name '^Veltrane$' | head -n 1)
    xdotool windowfocus --sync "$window"
    sleep 0.3
    for entry in "$@"; do
        xdotool key ctrl+a
        xdotool type --delay 40 "$entry"
        xdotool key Return
        sleep 0.3
    done
    xdotool key ctrl+i
    sleep 0.7
    import -window root -crop "$crop" +repage "$out/$name.png"
    kill "$program"
    wait "$program" 2> /dev/null || true
}

shoot "$out/veltrane"
shoot "$out/veltrane-scale2" QT_SCALE_FACTOR=2
build/tests/dark_snapshot "$out/veltrane-dark.png"
build/tests/session_snapshot "$out/veltrane-session.png"
words veltrane-misread 600x262+90+185 '3/2 4/3'
mkdir -p "$config/veltrane"
printf '[Sa]\nfrequency=138.59\nreferenceA4=440\n' > "$config/veltrane/veltrane.conf"
words veltrane-step 600x272+90+185 4/3 5/4
if command -v pulseaudio > /dev/null && command -v parec > /dev/null; then
    PYTHONPATH="$PWD/tests/sound:$PWD/tests" /usr/bin/python3 scripts/practice_screenshot.py \
        build/veltrane "$out/veltrane-practice.png" "$out/veltrane-practice-zoomed.png"
    PYTHONPATH="$PWD/tests/sound:$PWD/tests" /usr/bin/python3 scripts/raga_practice_screenshot.py \
        build/veltrane "$out/veltrane-practice-raga.png"
else
    echo "no pulseaudio or parec: the Practice window's screenshots are not made" >&2
fi

# The Swaras window (Ctrl+T) on Bhairav, the first raga it shows, at Sa C#3,
# Komal Re's row chosen with the arrow keys.
xdotool mousemove 1270 1010
build/veltrane > /dev/null 2>&1 &
program=$!
window=$(xdotool search --sync --onlyvisible --name '^Veltrane$' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key ctrl+t
swaras=$(xdotool search --sync --onlyvisible --name '^Veltrane Swaras$' | head -n 1)
xdotool windowfocus --sync "$swaras"
xdotool key Down
sleep 0.5
import -window "$swaras" "$out/veltrane-swaras.png"
kill "$program"
wait "$program" 2> /dev/null || true
ls -l "$out"/veltrane*.png
