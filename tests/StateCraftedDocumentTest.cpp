// Crafted documents that attack the reader's bookkeeping rather than its
// syntax: they must read to the right fields like any other document (their
// time is measured in the benchmarks).
#include "helpers/CraftedStates.h"
#include "helpers/StateReference.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Pairs a label for SCOPED_TRACE with a generator, so each large list of names is built only
    // when its case runs.
    struct NotesCase
    {
        const char* name;
        std::function<std::vector<std::string>()> makeNames;
    };

    /** Notes under every name, then the first hundred names again with other
        texts, which replace the earlier ones.
    */
    std::string withRepeats (const std::vector<std::string>& names)
    {
        // Drops the document's last two characters, which the end of this function writes back as
        // "}}", so the repeated members are appended before those closing braces.
        auto text = CraftedStates::notesDocument (names);
        text.resize (text.size() - 2);

        // Needs at least 100 names: the repeat for names[5] carries the text "again5", and because
        // it comes later in the same object it must replace that name's earlier note.
        for (size_t i = 0; i < 100; ++i)
            text += ", " + CraftedStates::quoted (names[i]) + ": \"again" + std::to_string (i) + "\"";

        return text + "}}";
    }

    juce::String fromBytes (const std::string& bytes) { return juce::String::fromUTF8 (bytes.data(), (int) bytes.size()); }
}

TEST (StateCraftedDocument, ReadsEveryNoteWhateverItsNames)
{
    const NotesCase cases[] = {
        { "65,536 names that share one std::hash value", [] { return CraftedStates::namesSharingOneHash (65536); } },
        { "65,536 random names", [] { return CraftedStates::randomNames (65536); } },
        { "10^6 day keys in random order", [] { return CraftedStates::shuffled (CraftedStates::dayKeys (1000000)); } },
        { "10^6 day keys in descending order", [] {
             auto keys = CraftedStates::dayKeys (1000000);
             std::reverse (keys.begin(), keys.end());
             return keys;
         } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto names = c.makeNames();
        const auto document = withRepeats (names);

        NoteloftAudioProcessor p;
        p.setStateInformation (document.data(), (int) document.size());

        EXPECT_EQ (p.sticky, "kept");
        // Repeats replace notes rather than add them, so the count stays at the number of
        // generated names.
        ASSERT_EQ (p.notes.size(), names.size());

        // Checks a sample: with 65,536 names the step is 65, giving 1,009 lookups; with 10^6 keys
        // the step is 1,000.
        for (size_t i = 0; i < names.size(); i += names.size() / 1000)
        {
            const auto entry = p.notes.find (fromBytes (names[i]));
            ASSERT_NE (entry, p.notes.end()) << i;
            EXPECT_EQ (entry->second, (i < 100 ? "again" : "n") + juce::String ((int) i));
        }
    }
}

// The same colliding names as members of objects the processor keeps nothing from: loose in the
// root, inside an unknown object, and inside a checklist item. Reading must still reach sticky and
// the checklist.
TEST (StateCraftedDocument, SkipsFloodedObjectsItDoesNotKeep)
{
    const auto names = CraftedStates::namesSharingOneHash (65536);
    std::string members;

    for (const auto& name : names)
        members += CraftedStates::quoted (name) + ": 1, ";

    const std::string documents[] = {
        "{" + members + "\"sticky\": \"kept\", \"checklist\": [{\"text\": \"item\"}]}",
        "{\"other\": {" + members + "\"x\": 0}, \"sticky\": \"kept\", \"checklist\": [{\"text\": \"item\"}]}",
        "{\"sticky\": \"kept\", \"checklist\": [{" + members + "\"text\": \"item\"}]}",
    };

    for (const auto& document : documents)
    {
        NoteloftAudioProcessor p;
        p.setStateInformation (document.data(), (int) document.size());

        EXPECT_EQ (p.sticky, "kept");
        // No document has a notes key, so no note may appear.
        EXPECT_TRUE (p.notes.empty());
        ASSERT_EQ (p.checklist.size(), 1u);
        EXPECT_EQ (p.checklist[0].text, "item");
    }
}
