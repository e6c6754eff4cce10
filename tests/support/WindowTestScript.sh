# Sourced by the window tests' scripts: a private Xvfb, and waits for an event with a bound.

# wait_for SECONDS WHAT COMMAND...: runs COMMAND until it succeeds, for SECONDS at most; when it
# never does, prints "FAIL: WHAT did not happen within SECONDS s" and returns 1. Each look is the
# event itself; the short pause between looks only leaves the CPU to the program being watched.
wait_for() {
    local seconds="$1" what="$2"
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "FAIL: $what did not happen within $seconds s"
            return 1
        fi
        sleep 0.1
    done
}

# start_virtual_display WORK: starts Xvfb on a free display number, waits for the server to write
# that number (it does once it takes connections), exports DISPLAY and sets xvfb_pid.
start_virtual_display() {
    local work="$1" number=""
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    exec 3<"$work/displayfd"
    if ! read -r -t 30 -u 3 number || [ -z "$number" ]; then
        exec 3<&-
        echo "FAIL: Xvfb did not start within 30 s"
        cat "$work/xvfb.log"
        return 1
    fi
    exec 3<&-
    export DISPLAY=":$number"
}
