#pragma once

#include "processor/DayKey.h"

#include <juce_core/juce_core.h>

/** The one "now" of a test process, read once: a test that runs across
    midnight sees one day throughout, and so does every processor whose clock
    is set to it (PluginHarness sets it on its own).
*/
namespace TestClock
{
    inline juce::Time now()
    {
        static const auto fixed = juce::Time::getCurrentTime();
        return fixed;
    }

    inline juce::String today() { return DayKey::fromTime (now()); }
}
