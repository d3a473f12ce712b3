#pragma once

#include "processor/PluginProcessor.h"

#include <map>
#include <optional>
#include <vector>

/** Reading the saved state's JSON text into the notebook's fields.

    The text goes through RapidJSON's event (SAX) reader, which walks it
    without recursion and without building a tree: each value is converted
    straight into the field it belongs to, and everything else is checked for
    validity and skipped. Objects and arrays may nest at most
    `maxNestingDepth` levels deep. A property that appears twice in one object
    takes its last value, as juce::JSON::parse gives it.
*/
namespace StateJson
{
    /** Arrays and objects may nest this deep (the root counts as one); a
        deeper text is not valid.
    */
    constexpr int maxNestingDepth = 256;

    /** The fields a document gives. The window sizes stay empty when their
        keys are missing.
    */
    struct Notebook
    {
        juce::String currentDate, sticky, ideas, lyrics, draw;
        std::optional<int> editorW, editorH;
        std::map<juce::String, juce::String> notes;
        std::vector<ChecklistItem> checklist;
    };

    /** The text a value gives where a text belongs when it is an object. */
    constexpr const char* objectText = "[Object]";

    /** The same for an array (the text juce::var gives an array). */
    constexpr const char* arrayText = "[Array]";

    /** Reads a document of `numBytes` bytes of UTF-8; a NUL byte ends the
        text early, and no byte beyond `numBytes` is read. Returns nothing
        when the text is not JSON or its root is not an object. Text after
        the root object is ignored.
    */
    std::optional<Notebook> read (const char* text, size_t numBytes);
}
