# Runs a libFuzzer program for a bounded number of inputs on a scratch copy of
# its seed corpus (script mode: cmake -DFUZZER=... -DCORPUS=... -DWORK_DIR=...
# -DRUNS=... [-DMAX_LEN=...] -P RunFuzzer.cmake). Crash inputs land in
# WORK_DIR/artifacts.
foreach(var FUZZER CORPUS WORK_DIR RUNS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RunFuzzer.cmake needs -D${var}=...")
    endif()
endforeach()

if(NOT DEFINED MAX_LEN)
    set(MAX_LEN 4096)
endif()

file(REMOVE_RECURSE "${WORK_DIR}/corpus")
file(MAKE_DIRECTORY "${WORK_DIR}/corpus" "${WORK_DIR}/artifacts")
file(GLOB seeds "${CORPUS}/*")
file(COPY ${seeds} DESTINATION "${WORK_DIR}/corpus")

execute_process(
    COMMAND "${FUZZER}" -runs=${RUNS} -max_len=${MAX_LEN} -seed=1 -timeout=20
            -print_final_stats=1 "-artifact_prefix=${WORK_DIR}/artifacts/" "${WORK_DIR}/corpus"
    RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "The fuzzer failed (${result}); see ${WORK_DIR}/artifacts")
endif()
