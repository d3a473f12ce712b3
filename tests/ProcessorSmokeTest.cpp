/*
 * Opens the editor through the harness and checks that it starts at 768 by 1024 pixels.
 */
#include "helpers/PluginHarness.h"

#include <gtest/gtest.h>

TEST (ProcessorSmoke, OpensAndClosesAnEditor)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();
    EXPECT_EQ (editor.getWidth(), 768);
    EXPECT_EQ (editor.getHeight(), 1024);
}
