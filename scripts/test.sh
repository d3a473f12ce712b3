#!/usr/bin/env bash
# Builds and runs every test twice: a Release build with gcc, then a clang
# build with AddressSanitizer and UndefinedBehaviorSanitizer, which also runs
# the state fuzzer. GUI tests run on virtual displays (Xvfb) of their own.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"

jobs="$(nproc)"

run_suite() {
    local build="$1"
    (cd "$build" && ctest --output-on-failure --no-tests=error -j "$jobs")
}

echo "== Release build (gcc)"
release="$root/build/test-release"
cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
cmake --build "$release" -j "$jobs"
run_suite "$release"

echo "== Sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer)"
asan="$root/build/test-asan"
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DNOTELOFT_SANITIZE=ON -DNOTELOFT_BUILD_BENCHMARKS=OFF -DNOTELOFT_BUILD_TOOLS=OFF
cmake --build "$asan" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite "$asan"

echo "== All tests passed"
