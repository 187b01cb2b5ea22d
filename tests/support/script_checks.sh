# shellcheck shell=bash
# Sourced by the test scripts: the checks they count and the waits they make.

failures=0
# Check DESCRIPTION COMMAND...: runs the command and counts a failure when it fails.
Check() {
    local description=$1
    shift
    if "$@"; then
        echo "ok: $description"
    else
        echo "FAIL: $description"
        failures=$((failures + 1))
    fi
}

# WaitFor SECONDS COMMAND...: true as soon as the command succeeds, false after SECONDS.
WaitFor() {
    local deadline=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}
