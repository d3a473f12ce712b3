#!/usr/bin/env bash
# Runs a command on a virtual display of its own: a private Xvfb that lives
# exactly as long as the command. Tests never see the machine's display, and
# no two test processes share one: Xvfb picks a free display number itself
# (-displayfd), taking its lock file atomically, and reports the number once
# it accepts connections.
set -u
unset DISPLAY XAUTHORITY

scratch="$(mktemp -d)"
server=""

cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$scratch/log" 2>&1 &
server=$!

# Blocks until Xvfb writes its display number, or reads nothing when it
# exits first (the pipe's only writer is gone).
number=""
read -r number <"$scratch/display" || true

if ! [[ "$number" =~ ^[0-9]+$ ]]; then
    cat "$scratch/log" >&2
    echo "with-display: Xvfb did not start" >&2
    exit 1
fi

DISPLAY=":$number" "$@"
status=$?
exit "$status"
