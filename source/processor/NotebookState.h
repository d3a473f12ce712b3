#pragma once

#include <juce_core/juce_core.h>

class NoteloftAudioProcessor;

/** The plug-in's saved state: one JSON document in UTF-8 that holds the whole
    notebook. The caller holds the notebook lock.
*/
namespace NotebookState
{
    /** Replaces the content of `dest` with the document made from the fields. */
    void write (const NoteloftAudioProcessor& processor, juce::MemoryBlock& dest);

    /** Rebuilds the fields from a document, then corrects the selected day
        against today's date. Data that is missing, is no JSON or whose root is
        not an object leaves every field as it was; returns whether the
        document was read.
    */
    bool read (NoteloftAudioProcessor& processor, const void* data, int sizeInBytes);

    /** The selected day after a load, given the loaded day, the notes and
        today's key.
    */
    juce::String correctedDay (const juce::String& currentDate,
                               const std::map<juce::String, juce::String>& notes,
                               const juce::String& today);
}
