/*
 * Makes day keys from times and finds the latest noted day on or before today.
 */
#include "processor/DayKey.h"

namespace DayKey
{
    juce::String fromTime (juce::Time time)
    {
        return time.formatted ("%Y-%m-%d");
    }

    std::optional<juce::String> latestNotAfter (const std::map<juce::String, juce::String>& notes, const juce::String& today)
    {
        // The first key after today; the key just before it, if there is one, is the answer.
        const auto firstAfter = notes.upper_bound (today);

        if (firstAfter == notes.begin())
            return {};

        return std::prev (firstAfter)->first;
    }
}
