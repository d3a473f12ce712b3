#!/usr/bin/env bash
# Runs the whole suite of both builds N times in a row (default 20), the two
# builds side by side so that each loads the machine while the other runs:
#   scripts/soak-tests.sh [N]
# Prints every failed run with its failing tests, then one line per build.
# Exits non-zero when any run failed.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/test-builds.sh"
runs="${1:-20}"
logs="$root/build/soak"

bash "$root/scripts/setup.sh" || exit 1
build_release >/dev/null || exit 1
build_asan >/dev/null || exit 1
rm -rf "$logs"
mkdir -p "$logs"

soak() {
    local name="$1" build="$2" failed=0 i
    for i in $(seq 1 "$runs"); do
        if ! run_suite "$build" >"$logs/$name-$i.log" 2>&1; then
            failed=$((failed + 1))
            echo "$name run $i failed:"
            sed -n '/tests failed out of/,$p' "$logs/$name-$i.log"
        fi
    done
    echo "$name: $runs runs, $failed failed" >"$logs/$name.summary"
}

started=$(date +%s)
soak release "$release" &
soak asan "$asan" &
wait

cat "$logs/release.summary" "$logs/asan.summary"
echo "soak: $(( $(date +%s) - started )) s"
! grep -qv ' 0 failed$' "$logs/release.summary" "$logs/asan.summary"
