#!/usr/bin/env bash
# Builds and runs every test twice: a Release build with gcc, then a clang
# build with AddressSanitizer and UndefinedBehaviorSanitizer, which also runs
# the fuzzers. Every test process runs on a virtual display (Xvfb) of its own.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/test-builds.sh"
bash "$root/scripts/setup.sh"

echo "== Release build (gcc)"
build_release
run_suite "$release"

echo "== Sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer)"
build_asan
run_suite "$asan"

echo "== All tests passed"
