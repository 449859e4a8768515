# Sourced by the scripts that need a private X server:
#   . scripts/xvfb.sh; start_private_xvfb; trap stop_private_xvfb EXIT
# Xvfb picks a free display itself (-displayfd), so parallel runs never clash.
# -noreset: by default the server resets when its last client goes, and a
# client that connects just then is refused; the accessibility bus's launcher
# connects and goes before the program under test starts.
start_private_xvfb() {
    local number_file
    number_file=$(mktemp)
    # No screen saver (-s 0): it would start after ten idle minutes, under a
    # long run that drives the window by XTest now and then.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset -s 0 3> "$number_file" \
        > /dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$number_file" ] && break
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$number_file")"
    rm -f "$number_file"
    [ "$DISPLAY" != ":" ] && kill -0 "$XVFB_PID" 2> /dev/null &&
        [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] || { echo "Xvfb did not start" >&2; return 1; }
}

# Waits for the server to be gone, lock file and socket included, so that the
# next test's server can never be handed a display number that is still
# being given up.
stop_private_xvfb() {
    [ -z "${XVFB_PID:-}" ] || { kill "$XVFB_PID" 2> /dev/null; wait "$XVFB_PID" 2> /dev/null; } || true
}
