#pragma once

#include <juce_core/juce_core.h>

namespace StateJson
{
    /** Writes JSON text straight into a memory block, byte for byte as
        juce::JSON::toString writes the same values with its default options:
        strings escaped the way its formatter does (every character decoded
        from the string's UTF-8 and written again, '"' and '\' escaped, the
        control characters as short or \u escapes), integers in decimal.

        A writer made without a block only counts the bytes it is given, so
        that a document can be measured first and then written into a block
        allocated once at its exact size. A block given to a writer is
        emptied and sized to the expected number of bytes at once; it still
        grows should more be written, and finish() trims it to the bytes
        written.
    */
    class TextWriter final
    {
    public:
        TextWriter() = default;
        TextWriter (juce::MemoryBlock& destination, size_t expectedSize);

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

        /** The number of bytes written or counted so far. */
        size_t getNumBytes() const noexcept { return used; }

    private:
        char* makeRoom (size_t numBytes);

        juce::MemoryBlock* block = nullptr;
        size_t used = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextWriter)
    };
}
