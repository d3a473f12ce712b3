#!/usr/bin/env bash
# Runs a test program on a virtual display of its own: tests that move the
# pointer or take the keyboard focus never share a display with each other.
set -u

log="$(mktemp)"
numberFile="$(mktemp)"
trap 'rm -f "$log" "$numberFile"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberFile" >"$log" 2>&1 &
server=$!

for _ in $(seq 1 200); do
    [ -s "$numberFile" ] && break
    if ! kill -0 "$server" 2>/dev/null; then
        cat "$log" >&2
        echo "with-display: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done

if [ ! -s "$numberFile" ]; then
    kill "$server" 2>/dev/null
    echo "with-display: Xvfb gave no display number" >&2
    exit 1
fi

DISPLAY=":$(head -n 1 "$numberFile")" "$@"
status=$?

kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
