#!/usr/bin/env bash
# Renders the scalable icon to the sizes a desktop shows (16, 24, 32 and 48
# pixels) in full colour with a smooth, transparent edge, and the 32-pixel
# picture again as XPM, compiled into the program so that showing the window
# needs no image reader. Run it after editing packaging/veltrane.svg, then
# commit what it writes.
# Needs: librsvg2-bin (rsvg-convert) and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 24 32 48; do
    rsvg-convert --width "$size" --height "$size" packaging/veltrane.svg |
        convert - -strip "PNG32:packaging/icons/veltrane-$size.png"
done
convert packaging/icons/veltrane-32.png xpm:- |
    sed -e 's|^static const char \*.*\[\] = {|static const char *const veltrane_xpm[] = {|' \
        -e '1a /* Veltrane'"'"'s icon, made from packaging/veltrane.svg by scripts/make-icon.sh. */' \
        > window/images/veltrane.xpm
echo "wrote packaging/icons/veltrane-{16,24,32,48}.png and window/images/veltrane.xpm"
