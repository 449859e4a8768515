# Sourced by the scripts that need a sound server of their own:
#   . tests/sound/pulse.sh; start_private_pulse || exit; trap stop_private_pulse EXIT
# start_private_pulse returns 77 (skip) when a tool is missing, and 1 (fail)
# when the server is there but does not start.
# A PulseAudio with one null sink, "test" (mono float at 48 kHz, the rate the
# program plays at), whose monitor parec records. It runs as whoever runs the
# tests, root included, in a private runtime folder, so it meets no other.
start_private_pulse() {
    local tool
    for tool in pulseaudio parec pactl; do
        command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; return 77; }
    done
    PULSE_HOME_DIR=$(mktemp -d)
    chmod 700 "$PULSE_HOME_DIR"
    export XDG_RUNTIME_DIR="$PULSE_HOME_DIR" HOME="$PULSE_HOME_DIR"
    unset PULSE_SERVER
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
        --load=module-native-protocol-unix \
        --load="module-null-sink sink_name=test format=float32le rate=48000 channels=1" \
        > "$PULSE_HOME_DIR/pulseaudio.log" 2>&1 &
    PULSE_PID=$!
    for _ in $(seq 100); do
        pactl info > /dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "FAIL: PulseAudio did not start:"
    cat "$PULSE_HOME_DIR/pulseaudio.log"
    return 1
}

stop_private_pulse() {
    [ -z "${PULSE_PID:-}" ] || { kill "$PULSE_PID" 2> /dev/null; wait "$PULSE_PID" 2> /dev/null; } || true
    [ -z "${PULSE_HOME_DIR:-}" ] || rm -rf "$PULSE_HOME_DIR"
}
