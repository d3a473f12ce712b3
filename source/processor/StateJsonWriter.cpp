#include "processor/StateJsonWriter.h"

#include <cstring>

namespace StateJson
{
    using juce::juce_wchar;

    namespace
    {
        constexpr juce::uint64 lowBits = 0x0101010101010101ull, highBits = 0x8080808080808080ull;

        constexpr juce::uint64 anyZeroByte (juce::uint64 word) noexcept
        {
            return (word - lowBits) & ~word & highBits;
        }

        /** Whether any of eight bytes needs more than copying: a control
            character, '"', '\' or a byte of a multi-byte character (which is
            decoded and written again).
        */
        bool needsAttention (const char* bytes) noexcept
        {
            juce::uint64 word;
            std::memcpy (&word, bytes, sizeof (word));

            const auto belowSpace = (word - lowBits * 0x20) & ~word & highBits;
            return (belowSpace | (word & highBits)
                    | anyZeroByte (word ^ (lowBits * '"'))
                    | anyZeroByte (word ^ (lowBits * '\\')))
                   != 0;
        }

        constexpr bool isPlain (juce::uint8 byte) noexcept
        {
            return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
        }

        /** The bytes JUCE's JSON formatter writes for one decoded character
            (0 ends the text, so it writes nothing).
        */
        size_t escapedLength (juce_wchar c) noexcept
        {
            switch (c)
            {
                case 0:
                    return 0;
                case '\"':
                case '\\':
                case '\b':
                case '\f':
                case '\t':
                case '\r':
                case '\n':
                    return 2;

                default:
                    if (juce::CharacterFunctions::isAsciiControlCharacter (c))
                        return 6;

                    return juce::CharPointer_UTF8::getBytesRequiredFor (c);
            }
        }
    }

    //==============================================================================
    TextWriter::TextWriter (juce::MemoryBlock& destination, size_t expectedSize)
        : block (destination)
    {
        block.reset();
        grow (juce::jmax ((size_t) 256, expectedSize));
    }

    size_t TextWriter::measureString (const juce::String& text) noexcept
    {
        const char* in = text.toRawUTF8();
        const char* const end = in + std::strlen (in);
        size_t total = 2;

        while (in < end)
        {
            while (end - in >= 8 && ! needsAttention (in))
            {
                in += 8;
                total += 8;
            }

            if (in == end)
                break;

            if (isPlain ((juce::uint8) *in))
            {
                ++in;
                ++total;
                continue;
            }

            juce::CharPointer_UTF8 reader (in);
            const auto c = reader.getAndAdvance();
            in = c == 0 ? end : reader.getAddress();
            total += escapedLength (c);
        }

        return total;
    }

    void TextWriter::reserve (size_t numBytes)
    {
        if (capacity - used < numBytes)
            grow (used + numBytes);
    }

    void TextWriter::grow (size_t minimumCapacity)
    {
        capacity = juce::jmax (minimumCapacity, capacity + capacity / 2);
        block.setSize (capacity, false);
        data = static_cast<char*> (block.getData());
    }

    void TextWriter::raw (const char* text, size_t numBytes)
    {
        reserve (numBytes);
        std::memcpy (data + used, text, numBytes);
        used += numBytes;
    }

    void TextWriter::spaces (int count)
    {
        reserve ((size_t) count);
        std::memset (data + used, ' ', (size_t) count);
        used += (size_t) count;
    }

    void TextWriter::integer (int value)
    {
        char digits[12];
        auto* end = digits + sizeof (digits);
        auto* start = end;
        auto magnitude = value < 0 ? 0u - (juce::uint32) value : (juce::uint32) value;

        do
        {
            *--start = (char) ('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);

        if (value < 0)
            *--start = '-';

        raw (start, (size_t) (end - start));
    }

    void TextWriter::string (const juce::String& text)
    {
        const char* in = text.toRawUTF8();
        const char* const end = in + std::strlen (in);

        // Room for the quotes and every remaining input byte copied once; an
        // escaped character, which may grow to six bytes, makes more room
        // before it is written.
        reserve ((size_t) (end - in) + 2);
        char* out = data + used;
        *out++ = '"';

        while (in < end)
        {
            while (end - in >= 8 && ! needsAttention (in))
            {
                std::memcpy (out, in, 8);
                in += 8;
                out += 8;
            }

            if (in == end)
                break;

            if (isPlain ((juce::uint8) *in))
            {
                *out++ = *in++;
                continue;
            }

            used = (size_t) (out - data);
            reserve ((size_t) (end - in) + 8);
            out = data + used;

            // Decoded and written again exactly as JUCE's JSON formatter does,
            // so malformed UTF-8 comes out the same too.
            juce::CharPointer_UTF8 reader (in);
            const auto c = reader.getAndAdvance();
            in = reader.getAddress();

            switch (c)
            {
                case 0:
                    in = end;
                    break; // a sequence read as NUL ends the text
                case '\"':
                    *out++ = '\\';
                    *out++ = '"';
                    break;
                case '\\':
                    *out++ = '\\';
                    *out++ = '\\';
                    break;
                case '\b':
                    *out++ = '\\';
                    *out++ = 'b';
                    break;
                case '\f':
                    *out++ = '\\';
                    *out++ = 'f';
                    break;
                case '\t':
                    *out++ = '\\';
                    *out++ = 't';
                    break;
                case '\r':
                    *out++ = '\\';
                    *out++ = 'r';
                    break;
                case '\n':
                    *out++ = '\\';
                    *out++ = 'n';
                    break;

                default:
                    if (juce::CharacterFunctions::isAsciiControlCharacter (c))
                    {
                        static constexpr char hex[] = "0123456789abcdef";
                        *out++ = '\\';
                        *out++ = 'u';
                        *out++ = '0';
                        *out++ = '0';
                        *out++ = hex[((juce::uint32) c >> 4) & 0xf];
                        *out++ = hex[(juce::uint32) c & 0xf];
                    }
                    else
                    {
                        juce::CharPointer_UTF8 writer (out);
                        writer.write (c);
                        out = writer.getAddress();
                    }
                    break;
            }
        }

        used = (size_t) (out - data);
        reserve (1);
        data[used++] = '"';
    }

    void TextWriter::finish()
    {
        block.setSize (used, false);
    }
}
