# The plug-in: a JUCE shared-code library (target Noteloft) that the VST3
# bundle, the tests and the benchmarks all link.
juce_add_plugin(Noteloft
    PRODUCT_NAME "Noteloft"
    BUNDLE_ID com.emberwickworks.noteloft
    COMPANY_NAME "Emberwick Works"
    VERSION 1.0.0
    PLUGIN_MANUFACTURER_CODE Manu
    PLUGIN_CODE Wn8e
    FORMATS VST3
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Fx
    COPY_PLUGIN_AFTER_BUILD FALSE)

if(NOTELOFT_SANITIZE)
    # A sanitized module gets the sanitizer runtime from the sanitized program
    # that loads it, so those symbols stay open until then; JUCE links plug-in
    # modules with --no-undefined, which this lifts again.
    target_link_options(Noteloft_VST3 PRIVATE "-Wl,-z,undefs")
endif()

file(GLOB_RECURSE noteloft_sources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/source/*.cpp"
    "${CMAKE_SOURCE_DIR}/source/*.h")
target_sources(Noteloft PRIVATE ${noteloft_sources})
noteloft_allow_rapidjson_null_offset("${CMAKE_SOURCE_DIR}/source/processor/StateJsonReader.cpp")
target_include_directories(Noteloft PUBLIC "${CMAKE_SOURCE_DIR}/source")

target_compile_definitions(Noteloft
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0)

# The state document is read with RapidJSON (header-only).
pkg_check_modules(NOTELOFT_RAPIDJSON REQUIRED IMPORTED_TARGET RapidJSON)
pkg_check_modules(NOTELOFT_PIXMAN REQUIRED IMPORTED_TARGET pixman-1)

target_link_libraries(Noteloft
    PRIVATE
        PkgConfig::NOTELOFT_RAPIDJSON
        NoteloftResources
        juce::juce_audio_processors
        juce::juce_gui_basics
        PkgConfig::NOTELOFT_IMAGE_LIBS
        PkgConfig::NOTELOFT_PIXMAN
        GIF::GIF
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# Code that links the shared library (tests, benchmarks) sees the same JUCE
# headers and settings without compiling the JUCE modules a second time.
add_library(NoteloftShared INTERFACE)
target_link_libraries(NoteloftShared INTERFACE Noteloft NoteloftResources PkgConfig::NOTELOFT_IMAGE_LIBS PkgConfig::NOTELOFT_PIXMAN PkgConfig::NOTELOFT_RAPIDJSON GIF::GIF)
target_include_directories(NoteloftShared INTERFACE
    $<TARGET_PROPERTY:Noteloft,INCLUDE_DIRECTORIES>)
target_compile_definitions(NoteloftShared INTERFACE
    $<TARGET_PROPERTY:Noteloft,COMPILE_DEFINITIONS>)

# The embedded font's licence travels with the bundle.
set(NOTELOFT_FONT_LICENCE "/usr/share/doc/fonts-gnutypewriter/copyright"
    CACHE FILEPATH "Licence text of the embedded typewriter font")

if(EXISTS "${NOTELOFT_FONT_LICENCE}")
    add_custom_command(TARGET Noteloft_VST3 POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E make_directory "$<TARGET_FILE_DIR:Noteloft_VST3>/../Resources"
        COMMAND "${CMAKE_COMMAND}" -E copy "${NOTELOFT_FONT_LICENCE}"
                "$<TARGET_FILE_DIR:Noteloft_VST3>/../Resources/GNU Typewriter font licence.txt"
        VERBATIM)
endif()
