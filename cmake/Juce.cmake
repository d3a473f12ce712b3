# JUCE 8, taken from Debian's juce source package by scripts/setup.sh.
# Point NOTELOFT_JUCE_DIR at another JUCE 8 checkout to build against that.
set(NOTELOFT_JUCE_DIR "${CMAKE_SOURCE_DIR}/.deps/juce" CACHE PATH "JUCE 8 source tree")

if(NOT EXISTS "${NOTELOFT_JUCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "No JUCE tree at ${NOTELOFT_JUCE_DIR}: run scripts/setup.sh first")
endif()

add_subdirectory("${NOTELOFT_JUCE_DIR}" "${CMAKE_BINARY_DIR}/juce" EXCLUDE_FROM_ALL)

# Debian's JUCE leaves out its bundled image and compression libraries; the
# system ones take their place.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NOTELOFT_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib)

# giflib reads GIF drawings (it ships no pkg-config file).
find_package(GIF 5 REQUIRED)
