# NOTELOFT_SANITIZE=ON builds everything (JUCE included) with AddressSanitizer
# and UndefinedBehaviorSanitizer. Meant for the clang build of the test suite.
option(NOTELOFT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(NOTELOFT_SANITIZE)
    set(noteloft_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${noteloft_sanitizer_flags})
    add_link_options(${noteloft_sanitizer_flags})
endif()
