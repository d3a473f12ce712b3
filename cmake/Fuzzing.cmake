# The state fuzzer (libFuzzer), built only in the clang sanitizer build, where
# every object already carries the fuzzer's coverage instrumentation
# (cmake/Sanitizers.cmake). CTest runs it for a bounded number of inputs,
# starting from a copy of the seed corpus so the repository is never written.
if(NOT (NOTELOFT_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    return()
endif()

set(NOTELOFT_FUZZ_RUNS 4000 CACHE STRING "Inputs the state fuzzer test runs (about a thousand a second)")

add_executable(NoteloftStateFuzzer "${CMAKE_SOURCE_DIR}/tests/fuzz/StateFuzzer.cpp")
target_include_directories(NoteloftStateFuzzer PRIVATE "${CMAKE_SOURCE_DIR}/tests")
target_link_libraries(NoteloftStateFuzzer PRIVATE NoteloftShared)
target_link_options(NoteloftStateFuzzer PRIVATE -fsanitize=fuzzer)

add_test(NAME StateFuzzer
    COMMAND "${NOTELOFT_WITH_DISPLAY}" "${CMAKE_COMMAND}"
        "-DFUZZER=$<TARGET_FILE:NoteloftStateFuzzer>"
        "-DCORPUS=${CMAKE_SOURCE_DIR}/tests/fuzz/corpus"
        "-DWORK_DIR=${CMAKE_BINARY_DIR}/fuzz"
        "-DRUNS=${NOTELOFT_FUZZ_RUNS}"
        -P "${CMAKE_SOURCE_DIR}/cmake/RunFuzzer.cmake")
set_tests_properties(StateFuzzer PROPERTIES TIMEOUT 300)
