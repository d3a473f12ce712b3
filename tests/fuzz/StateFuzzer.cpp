// Feeds arbitrary bytes to the state reader and checks what the writer then
// produces: it must be exactly what juce::JSON::toString writes for the same
// fields, and reading it back must give the same fields again.
#include "helpers/StateReference.h"

#include "processor/NotebookState.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    juce::MemoryBlock save (NoteloftAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "State fuzzer: %s\n", what);
            std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    // One day throughout, whenever the input runs.
    const auto fixedNow = [] { return juce::Time (2024, 5, 5, 12, 0); };

    NoteloftAudioProcessor processor;
    processor.currentTime = fixedNow;
    processor.setStateInformation (data, (int) size);

    const auto written = save (processor);
    require (written == StateReference::document (processor), "document differs from juce::JSON::toString");

    // What was written reads back into the same fields. (A rejected input
    // left the fresh instance's empty selected day, which any load corrects.)
    processor.currentDate = NotebookState::correctedDay (processor.currentDate, processor.notes, processor.today());
    const auto corrected = save (processor);

    NoteloftAudioProcessor reread;
    reread.currentTime = fixedNow;
    reread.setStateInformation (corrected.getData(), (int) corrected.getSize());
    require (save (reread) == corrected, "document does not survive a round trip");

    // The writer escapes any text the fields may hold, malformed UTF-8
    // included.
    const auto raw = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    processor.sticky = raw;
    processor.checklist.push_back ({ size % 2 == 0, raw });

    if (raw.isNotEmpty())
        processor.notes[raw] = raw;

    require (save (processor) == StateReference::document (processor), "raw text written differently from juce::JSON::toString");
    return 0;
}
