# NOTELOFT_SANITIZE=ON builds everything (JUCE included) with AddressSanitizer
# and UndefinedBehaviorSanitizer. Meant for the clang build of the test suite.
option(NOTELOFT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(NOTELOFT_SANITIZE)
    set(noteloft_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${noteloft_sanitizer_flags})
    add_link_options(${noteloft_sanitizer_flags})

    # With clang, every object file also carries libFuzzer's coverage
    # instrumentation, so the state fuzzer (cmake/Fuzzing.cmake) can link the
    # same plug-in library as the tests.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        add_compile_options(-fsanitize=fuzzer-no-link)
    endif()
endif()

# RapidJSON 1.1.0's internal stack computes `nullptr + n` before its first
# allocation (harmless, fixed upstream after that release); the files that
# parse with it skip only that one check.
function(noteloft_allow_rapidjson_null_offset)
    if(NOTELOFT_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-fno-sanitize=pointer-overflow")
    endif()
endfunction()
