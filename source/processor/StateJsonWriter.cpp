#include "processor/StateJsonWriter.h"

#include "processor/FreshMemory.h"
#include "processor/Utf8.h"

#include <cstring>

namespace StateJson
{
    namespace
    {
        /** Bytes that are copied as they stand: printable ASCII other than
            the two characters that are escaped.
        */
        constexpr bool isPlain (juce::uint8 byte) noexcept
        {
            return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
        }

        /** Whether eight bytes are all plain, tested together. */
        bool arePlain (const juce::uint8* bytes) noexcept
        {
            constexpr juce::uint64 ones = 0x0101010101010101ull, highBits = 0x8080808080808080ull;
            juce::uint64 word;
            std::memcpy (&word, bytes, sizeof (word));

            // A byte of v is zero where (v - 1) borrows into its high bit
            // and v's own high bit is clear.
            const auto hasZeroByte = [] (juce::uint64 v) { return ((v - ones) & ~v & highBits) != 0; };

            if ((word & highBits) != 0)
                return false;

            // With every high bit clear, subtracting 0x20 from each byte
            // borrows into the high bit of the lowest byte below 0x20, if any.
            if (((word - 0x20 * ones) & highBits) != 0)
                return false;

            return ! hasZeroByte (word ^ ('"' * ones)) && ! hasZeroByte (word ^ ('\\' * ones));
        }

        /** The escape JUCE's JSON formatter writes for a character; empty
            for a character written as its UTF-8 bytes.
        */
        const char* shortEscape (juce::juce_wchar c) noexcept
        {
            switch (c)
            {
                case '\"':
                    return "\\\"";
                case '\\':
                    return "\\\\";
                case '\b':
                    return "\\b";
                case '\f':
                    return "\\f";
                case '\t':
                    return "\\t";
                case '\r':
                    return "\\r";
                case '\n':
                    return "\\n";
                default:
                    return "";
            }
        }
    }

    //==============================================================================
    TextWriter::TextWriter (juce::MemoryBlock& destination, size_t expectedSize) : block (&destination)
    {
        block->reset();
        block->setSize (expectedSize, false);

        FreshMemory::prefault (block->getData(), expectedSize);
    }

    char* TextWriter::makeRoom (size_t numBytes)
    {
        if (block->getSize() - used < numBytes)
            block->setSize (juce::jmax (used + numBytes, block->getSize() * 2, (size_t) 4096), false);

        return static_cast<char*> (block->getData()) + used;
    }

    void TextWriter::raw (const char* text, size_t numBytes)
    {
        if (block != nullptr)
            std::memcpy (makeRoom (numBytes), text, numBytes);

        used += numBytes;
    }

    void TextWriter::spaces (int count)
    {
        if (block != nullptr)
            std::memset (makeRoom ((size_t) count), ' ', (size_t) count);

        used += (size_t) count;
    }

    void TextWriter::integer (int value)
    {
        const juce::String digits (value);
        raw (digits.toRawUTF8(), digits.getNumBytesAsUTF8());
    }

    void TextWriter::string (const juce::String& text)
    {
        const auto* in = reinterpret_cast<const juce::uint8*> (text.toRawUTF8());
        const auto* const end = in + std::strlen (text.toRawUTF8());

        raw ("\"");

        for (;;)
        {
            const auto* run = in;

            for (;;)
            {
                if (end - in >= 8 && arePlain (in))
                    in += 8;
                else if (isPlain (*in))
                    ++in;
                else if (const auto length = Utf8::wellFormedSequenceLength (in, end); length > 0)
                    in += length;
                else
                    break;
            }

            raw (reinterpret_cast<const char*> (run), (size_t) (in - run));

            if (*in == 0)
                break;

            // Decoded and written again exactly as JUCE's JSON formatter does,
            // so malformed UTF-8 comes out the same too.
            juce::CharPointer_UTF8 reader (reinterpret_cast<const char*> (in));
            const auto c = reader.getAndAdvance();
            in = reinterpret_cast<const juce::uint8*> (reader.getAddress());

            if (c == 0)
                break; // a sequence read as NUL ends the text

            if (const auto* escape = shortEscape (c); *escape != 0)
            {
                raw (escape, 2);
            }
            else if (juce::CharacterFunctions::isAsciiControlCharacter (c))
            {
                static constexpr char hex[] = "0123456789abcdef";
                const char unicodeEscape[] = { '\\', 'u', '0', '0', hex[((juce::uint32) c >> 4) & 0xf], hex[(juce::uint32) c & 0xf] };
                raw (unicodeEscape, sizeof (unicodeEscape));
            }
            else
            {
                char bytes[4];
                juce::CharPointer_UTF8 writer (bytes);
                writer.write (c);
                raw (bytes, (size_t) (writer.getAddress() - bytes));
            }
        }

        raw ("\"");
    }

    void TextWriter::finish()
    {
        if (block != nullptr)
            block->setSize (used, false);
    }
}
