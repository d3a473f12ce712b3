# Every test process that loads the plug-in's code or JUCE runs on a virtual
# display of its own (tests/helpers/with-display.sh starts a private Xvfb),
# never on the display of the machine or of another test.
set(NOTELOFT_WITH_DISPLAY "${CMAKE_SOURCE_DIR}/tests/helpers/with-display.sh")
