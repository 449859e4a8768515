#!/usr/bin/env bash
# Renders the scalable icon to the 32 x 32, 16-colour PNG that the window and
# the desktop use. Run it after editing packaging/veltrane.svg, then commit both.
# Needs: imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
convert -background none -density 288 packaging/veltrane.svg -resize 32x32 \
    -colors 16 PNG32:window/images/veltrane.png
echo "wrote window/images/veltrane.png"
