# Runs the artwork generator into a scratch folder and compares every picture
# byte for byte with the committed one.
#   cmake -DGENERATOR=... -DFONT=... -DOUTPUT_DIR=... -DEXPECTED_DIR=... -P CompareArtwork.cmake
foreach(var GENERATOR FONT OUTPUT_DIR EXPECTED_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUTPUT_DIR}")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")

execute_process(COMMAND "${GENERATOR}" "${OUTPUT_DIR}" "${FONT}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "The artwork generator failed (${result}):\n${output}")
endif()

set(mismatches "")

foreach(name notebook.png Checklists.png About.png yellow_sticky.png)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
        "${OUTPUT_DIR}/${name}" "${EXPECTED_DIR}/${name}"
        RESULT_VARIABLE differs)

    if(NOT differs EQUAL 0)
        list(APPEND mismatches "${name}")
    endif()
endforeach()

if(mismatches)
    message(FATAL_ERROR "Drawn artwork differs from resources/: ${mismatches}\n"
        "Rebuild the target NoteloftArtworkUpdate to refresh resources/ after a deliberate change.")
endif()

file(REMOVE_RECURSE "${OUTPUT_DIR}")
