#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <optional>

/** Day keys: a local calendar day written "%Y-%m-%d". Compared as text, which
    for keys of this form is calendar order.
*/
namespace DayKey
{
    /** The key of the local calendar day of `time`. */
    juce::String fromTime (juce::Time time);

    /** The greatest key of `notes` that is not after `today`; nothing when
        every key lies after it or there is none.
    */
    std::optional<juce::String> latestNotAfter (const std::map<juce::String, juce::String>& notes, const juce::String& today);
}
