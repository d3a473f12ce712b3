# Checks that a built plug-in module carries no test-only JUCE settings: the
# modal message loop (JUCE_MODAL_LOOPS_PERMITTED) is compiled out, so its
# entry point is missing from the module's symbol table while the ordinary
# dispatch loop beside it is there.
#   cmake -DMODULE=path/to/Noteloft.so -P CheckShippedModule.cmake
if(NOT DEFINED MODULE OR NOT EXISTS "${MODULE}")
    message(FATAL_ERROR "CheckShippedModule.cmake needs -DMODULE=<an existing plug-in module>")
endif()

file(STRINGS "${MODULE}" ordinaryLoop REGEX "_ZN4juce14MessageManager15runDispatchLoopEv")
file(STRINGS "${MODULE}" modalLoop REGEX "_ZN4juce14MessageManager20runDispatchLoopUntilEi")

if(NOT ordinaryLoop)
    message(FATAL_ERROR "${MODULE} has no symbol table to check (is it stripped?)")
endif()

if(modalLoop)
    message(FATAL_ERROR "${MODULE} was built with JUCE_MODAL_LOOPS_PERMITTED, a setting for tests only")
endif()

message(STATUS "${MODULE}: built without test-only settings")
