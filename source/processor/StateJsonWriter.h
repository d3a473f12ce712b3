#pragma once

#include <juce_core/juce_core.h>

namespace StateJson
{
    /** Writes JSON text straight into a memory block, byte for byte as
        juce::JSON::toString writes the same values with its default options:
        strings escaped the way its formatter does (every character decoded
        from the string's UTF-8 and written again, '"' and '\' escaped, the
        control characters as short or \u escapes), integers in decimal.

        The block is emptied when the writer is made and grows as it is
        written; finish() trims it to the bytes written.
    */
    class TextWriter final
    {
    public:
        explicit TextWriter (juce::MemoryBlock& destination);

        void raw (const char* text, size_t numBytes);

        template <size_t N>
        void raw (const char (&literal)[N])
        {
            raw (literal, N - 1);
        }

        void newLine() { raw ("\r\n"); }
        void spaces (int count);

        /** A quoted, escaped string. */
        void string (const juce::String& text);

        void integer (int value);
        void boolean (bool value)
        {
            if (value)
                raw ("true");
            else
                raw ("false");
        }

        /** Gives the block its final size. */
        void finish();

    private:
        char* makeRoom (size_t numBytes);

        juce::MemoryBlock& block;
        size_t used = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextWriter)
    };
}
