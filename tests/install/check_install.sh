#!/usr/bin/env bash
# Builds Veltrane as a packager would, from a plain `cmake -B` with the test
# and benchmark options off (so neither GoogleTest nor Google Benchmark is
# needed), installs it into a scratch root and packs it as a .deb, then checks
# both as a desktop and as Debian's lintian would see them.
#   check_install.sh SOURCE_DIR SCRATCH_DIR APP_ID
set -euo pipefail
source=$(cd "$1" && pwd) scratch=$2 app_id=$3
rm -rf "$scratch" && mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)

expected=(
    usr/bin/veltrane
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    "usr/share/icons/hicolor/16x16/apps/$app_id.png"
    "usr/share/icons/hicolor/24x24/apps/$app_id.png"
    "usr/share/icons/hicolor/32x32/apps/$app_id.png"
    "usr/share/icons/hicolor/48x48/apps/$app_id.png"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    usr/share/man/man1/veltrane.1.gz
    usr/share/doc/veltrane/changelog.gz
    usr/share/doc/veltrane/copyright
)
check_tree() { # root
    local file
    for file in "${expected[@]}"; do
        [ -s "$1/$file" ] || { echo "missing: $file" >&2; exit 1; }
    done
    desktop-file-validate "$1/usr/share/applications/$app_id.desktop"
    appstreamcli validate --no-net "$1/usr/share/metainfo/$app_id.metainfo.xml"
    local size
    for size in 16 24 32 48; do
        file "$1/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" |
            grep -q "$size x $size, 8-bit/color RGBA" ||
            { echo "the $size-pixel icon is not $size x $size in full colour" >&2; exit 1; }
    done
    # The sound plugin lies where the program looks for it, relative to itself.
    if [ ! -e "$scratch/build/plugins/libveltrane_audio.so" ]; then
        echo "built without PulseAudio's client library (libpulse-dev): no sound plugin to check"
        return 0
    fi
    local plugin_dir
    plugin_dir=$(strings -e l "$1/usr/bin/veltrane" | grep -m 1 -E '^/\.\./lib.*/veltrane/?$')
    [ -s "$1/usr/bin/$plugin_dir/libveltrane_audio.so" ] ||
        { echo "no sound plugin in usr/bin/$plugin_dir" >&2; exit 1; }
}

echo "== a packager's build: cmake -B, tests and benchmarks off"
# Debian's hardening flags, as a Debian package build passes them.
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$source" -B "$scratch/build" -DVELTRANE_BUILD_TESTS=OFF \
    -DVELTRANE_BUILD_BENCHMARKS=OFF > /dev/null
if grep -E '^(GTest|benchmark|Qt6Test)_DIR:' "$scratch/build/CMakeCache.txt"; then
    echo "a build without tests and benchmarks looked for their libraries" >&2
    exit 1
fi
cmake --build "$scratch/build" -j "$(nproc)" > /dev/null

echo "== cmake --install"
cmake --install "$scratch/build" --prefix "$scratch/install/usr" > /dev/null
check_tree "$scratch/install"

echo "== cpack"
(cd "$scratch/build" && cpack -G DEB -B "$scratch/package" > /dev/null)
deb=$(ls "$scratch"/package/veltrane_*.deb)
dpkg-deb -c "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
needs=(libqt6widgets6 libqt6gui6 libqt6svg6 libsndfile1 libspeexdsp1 fonts-dejavu-extra)
[ ! -e "$scratch/build/plugins/libveltrane_audio.so" ] || needs+=(libpulse0)
for needed in "${needs[@]}"; do
    grep -q "$needed" <<< "$depends" || { echo "the package does not depend on $needed" >&2; exit 1; }
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
grep -q fonts-noto-core <<< "$recommends" ||
    { echo "the package does not recommend a font for the digits of other scripts" >&2; exit 1; }
dpkg-deb -x "$deb" "$scratch/deb-root"
check_tree "$scratch/deb-root"
file "$scratch/deb-root/usr/bin/veltrane" | grep -q ', stripped' ||
    { echo "the packaged program is not stripped" >&2; exit 1; }
# The program finds its plugin relative to itself: nothing in the package
# names the folder it was built in (Qt's strings are UTF-16).
for binary in $(find "$scratch/deb-root" -type f \( -name veltrane -o -name '*.so' \)); do
    if { strings -a "$binary"; strings -a -e l "$binary"; } | grep -F "$scratch"; then
        echo "${binary#"$scratch/deb-root/"} names the build folder" >&2
        exit 1
    fi
done

echo "== lintian"
# Fails on any error or warning; informational tags are shown.
status=0
report=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<< "$report" || true
[ "$status" -eq 0 ] || { echo "lintian found an error or a warning" >&2; exit 1; }
echo "lintian: no error, no warning"

# Resolves against this machine's packages without touching it.
if apt-get install --simulate "$deb" > "$scratch/simulate.log" 2>&1; then
    grep -E '^Inst veltrane' "$scratch/simulate.log"
else
    cat "$scratch/simulate.log" >&2
    exit 1
fi
echo "install check passed"
