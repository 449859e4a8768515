#!/usr/bin/env bash
# Renders the scalable icon to 32 x 32 pixels in 16 colours: a PNG for the
# desktop, and the same picture as XPM, compiled into the program so that
# showing the window needs no image reader. Run it after editing
# packaging/veltrane.svg, then commit all three.
# Needs: imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
convert -background none -density 288 packaging/veltrane.svg -resize 32x32 \
    -colors 16 -strip PNG32:window/images/veltrane.png
convert window/images/veltrane.png xpm:- |
    sed -e 's|^static const char \*.*\[\] = {|static const char *const veltrane_xpm[] = {|' \
        -e '1a /* Veltrane'"'"'s icon, made from packaging/veltrane.svg by scripts/make-icon.sh. */' \
        > window/images/veltrane.xpm
echo "wrote window/images/veltrane.png and window/images/veltrane.xpm"
