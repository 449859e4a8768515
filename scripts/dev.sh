#!/usr/bin/env bash
# Installs what is missing (Debian 12 packages), builds, then:
#   bash scripts/dev.sh run    starts Veltrane
#   bash scripts/dev.sh test   runs every test: the everyday build, clang-tidy
#                              on its sources, the sanitizer build and a bounded
#                              fuzz run
#   bash scripts/dev.sh bench [calc|synth|pitch|instruments|lingot|keys|startup|sound|practice]
#                              runs the benchmarks (all nine by default)
#   bash scripts/dev.sh bench drone [MINUTES]
#                              what the drone costs, its key-to-sound
#                              latency, and MINUTES (10) of it on a busy
#                              machine without a dropout
# Works as root, or as a user who may sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(g++ make cmake pkgconf qt6-base-dev qt6-svg-dev libpulse-dev libsndfile1-dev
    libspeexdsp-dev qt6-wayland libgtest-dev libgmock-dev libbenchmark-dev fontconfig fonts-dejavu-core
    fonts-dejavu-extra fonts-noto-core)
test_packages=(clang-14 clang-tidy-14 libclang-rt-14-dev xvfb xdotool locales
    desktop-file-utils appstream dpkg-dev file lintian dbus at-spi2-core python3 python3-gi
    gir1.2-atspi-2.0 python3-xlib weston pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber python3-numpy
    praat aubio-tools fluidsynth fluid-soundfont-gm flac sox)
# What only the benchmarks measure against: a tuner, read from its window.
bench_packages=(lingot tesseract-ocr)
jobs=$(nproc 2> /dev/null || echo 2)

install_missing() {
    local missing=() package sudo=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo > /dev/null || {
            echo "Missing packages: ${missing[*]}; run this as root or install sudo." >&2
            exit 1
        }
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}" > /dev/null
}

build() { # preset [target...]
    local preset=$1 targets=()
    shift
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --preset "$preset" > /dev/null
    cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
}

# clang-tidy 14 with the repository's .clang-tidy on the program's sources
# in the everyday build, as its compile commands give them, which saves
# compiling them all once more in the tidy preset's build; any finding
# fails. What moc and the other generators write (the *_autogen folders) is
# not ours, and is left out as the tidy preset's build leaves it out; the
# tests and benchmarks are left to that preset's build by hand, which keeps
# the test command within its half hour.
tidy() {
    local log=build/clang-tidy.log
    if ! run-clang-tidy-14 -p build -quiet -j "$jobs" -extra-arg=-Wno-unknown-warning-option \
        '^(?!.*(_autogen/|/tests/|/bench/))' > "$log" 2>&1; then
        sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -v -E '^clang-tidy-14 |^[0-9]+ warnings? generated' >&2
        echo "clang-tidy: the findings above (all it said: $log)" >&2
        return 1
    fi
}

case "${1:-}" in
run)
    # Said at once, before anything is installed or built.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "Veltrane is a desktop program, and there is no display here (neither DISPLAY" \
            "nor WAYLAND_DISPLAY is set). Run this command in a terminal of your desktop" \
            "session; from another machine, connect with 'ssh -X' so that the window" \
            "shows on your screen." >&2
        exit 1
    fi
    install_missing "${build_packages[@]}"
    build default veltrane # the program and its sound plugin, nothing else
    exec build/veltrane
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    build default
    ctest --preset default -j "$jobs"
    tidy
    build asan
    ctest --preset asan -j "$jobs"
    build fuzz
    ctest --preset fuzz
    ;;
bench)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}"
    build default
    case "${2:-all}" in calc | all) build/bench/calc_bench ;; esac
    case "${2:-all}" in synth | all) build/bench/synth_bench ;; esac
    case "${2:-all}" in pitch | all) build/bench/pitch_bench ;; esac
    case "${2:-all}" in instruments | all) bash bench/real_instruments.sh ;; esac
    case "${2:-all}" in lingot | all) bash bench/against_lingot.sh ;; esac
    case "${2:-all}" in keys | all) QT_QPA_PLATFORM=offscreen build/bench/keystroke_bench ;; esac
    case "${2:-all}" in startup | all) bash bench/startup.sh 20 ;; esac
    case "${2:-all}" in sound | all) bash bench/sound_latency.sh 10 ;; esac
    case "${2:-all}" in practice | all) build/bench/trace_bench 30 ;; esac
    case "${2:-all}" in practice | all) build/bench/echo_bench ;; esac
    case "${2:-all}" in practice | all) build/bench/record_bench ;; esac
    case "${2:-all}" in practice | all) bash bench/practice_listening.sh 10 ;; esac
    if [ "${2:-}" = drone ]; then
        build/bench/synth_bench --benchmark_filter=tanpura
        bash bench/sound_latency.sh 10 drone
        bash bench/drone_soak.sh "${3:-10}"
    fi
    ;;
*)
    echo "usage: bash scripts/dev.sh run|test|bench [calc|synth|pitch|instruments|lingot|keys|startup|sound|practice|drone [MINUTES]]" >&2
    exit 2
    ;;
esac
