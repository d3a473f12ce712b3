# The two builds of the test suite, shared by test.sh and soak-tests.sh
# (sourced, not run): a Release build with gcc, and a clang build with
# AddressSanitizer and UndefinedBehaviorSanitizer, which also runs the fuzzers.

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
release="$root/build/test-release"
asan="$root/build/test-asan"

build_release() {
    cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
    cmake --build "$release" -j "$jobs"
}

build_asan() {
    cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DNOTELOFT_SANITIZE=ON -DNOTELOFT_BUILD_BENCHMARKS=OFF -DNOTELOFT_BUILD_TOOLS=OFF
    cmake --build "$asan" -j "$jobs"
}

# Runs one build's suite; extra arguments go to ctest.
run_suite() {
    local build="$1"
    shift
    if [ "$build" = "$asan" ]; then
        ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
        LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
            ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" "$@"
    else
        ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" "$@"
    fi
}
