#!/usr/bin/env bash
# Installs Veltrane into a scratch root and packs it as a .deb, then checks
# both as a desktop would see them.
#   check_install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd) app_id=$2
scratch="$build/install-check"
rm -rf "$scratch" && mkdir -p "$scratch"

expected=(
    usr/bin/veltrane
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    "usr/share/icons/hicolor/32x32/apps/$app_id.png"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
)
check_tree() { # root
    local file
    for file in "${expected[@]}"; do
        [ -s "$1/$file" ] || { echo "missing: $file" >&2; exit 1; }
    done
    desktop-file-validate "$1/usr/share/applications/$app_id.desktop"
    appstreamcli validate --no-net "$1/usr/share/metainfo/$app_id.metainfo.xml"
    file "$1/usr/share/icons/hicolor/32x32/apps/$app_id.png" | grep -q '32 x 32' ||
        { echo "the icon is not 32 x 32" >&2; exit 1; }
}

echo "== cmake --install"
cmake --install "$build" --prefix "$scratch/install/usr" > /dev/null
check_tree "$scratch/install"

echo "== cpack"
(cd "$build" && cpack -G DEB -B "$scratch/package" > /dev/null)
deb=$(ls "$scratch"/package/veltrane_*.deb)
dpkg-deb -c "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 fonts-dejavu-extra qt6-qpa-plugins; do
    grep -q "$needed" <<< "$depends" || { echo "the package does not depend on $needed" >&2; exit 1; }
done
dpkg-deb -x "$deb" "$scratch/deb-root"
check_tree "$scratch/deb-root"
file "$scratch/deb-root/usr/bin/veltrane" | grep -q ', stripped' ||
    { echo "the packaged program is not stripped" >&2; exit 1; }
# Resolves against this machine's packages without touching it.
if apt-get install --simulate "$deb" > "$scratch/simulate.log" 2>&1; then
    grep -E '^Inst veltrane' "$scratch/simulate.log"
else
    cat "$scratch/simulate.log" >&2
    exit 1
fi
echo "install check passed"
