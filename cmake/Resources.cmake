# The embedded artwork and typewriter font, compiled into a table that the
# editor looks up by name (EmbeddedResources::getNamedResource).
set(NOTELOFT_FONT_SOURCE "/usr/share/fonts/truetype/gnutypewriter/GNUTypewriter.ttf"
    CACHE FILEPATH "TrueType file embedded as the editor's typewriter font")

if(NOT EXISTS "${NOTELOFT_FONT_SOURCE}")
    message(FATAL_ERROR "Font ${NOTELOFT_FONT_SOURCE} not found: run scripts/setup.sh (fonts-gnutypewriter)")
endif()

# The resource name comes from the file name, so the font is embedded under
# the name the editor asks for.
set(noteloft_font_copy "${CMAKE_BINARY_DIR}/resources/ELEGANT TYPEWRITER Regular.ttf")
configure_file("${NOTELOFT_FONT_SOURCE}" "${noteloft_font_copy}" COPYONLY)

set(NOTELOFT_RESOURCE_FILES
    "${CMAKE_SOURCE_DIR}/resources/notebook.png"
    "${CMAKE_SOURCE_DIR}/resources/Checklists.png"
    "${CMAKE_SOURCE_DIR}/resources/About.png"
    "${noteloft_font_copy}"
    "${CMAKE_SOURCE_DIR}/resources/yellow_sticky.png")

juce_add_binary_data(NoteloftResources
    NAMESPACE EmbeddedResources
    HEADER_NAME EmbeddedResources.h
    SOURCES ${NOTELOFT_RESOURCE_FILES})

# The generated lookup hashes a name's bytes as plain chars (h = 31 * h + b);
# char is kept signed on every target so bytes from 0x80 up always count as
# negative values and a name hashes the same on every platform.
if(NOT MSVC)
    target_compile_options(NoteloftResources PRIVATE -fsigned-char)
endif()
