/*
 * Checks UTF-8 sequences against the well-formed byte ranges and turns bytes that may be malformed
 * into a juce::String in which every lead byte is followed by its continuation bytes.
 * toSoundString first scans the bytes with isWellFormed, which steps over eight ASCII bytes at a
 * time and otherwise asks wellFormedSequenceLength about each non-ASCII sequence. Only when that
 * scan fails does it decode a NUL-terminated copy character by character and encode each character
 * again.
 */
#include "processor/Utf8.h"

#include <cstring>
#include <string>

namespace Utf8
{
    int wellFormedSequenceLength (const juce::uint8* s, const juce::uint8* end) noexcept
    {
        // A continuation byte must lie at `index` before `end` and within [lowest, highest]; for
        // lead 0xe0 with only one byte left, continues (1) is false and the result is 0.
        const auto continues = [s, end] (int index, juce::uint8 lowest = 0x80, juce::uint8 highest = 0xbf) {
            return end - s > index && s[index] >= lowest && s[index] <= highest;
        };

        const auto lead = s[0];

        // 0xc0 and 0xc1 could only begin overlong forms, so they fall through to 0, as do stray
        // continuation bytes 0x80 to 0xbf and leads from 0xf5 up.
        if (lead >= 0xc2 && lead <= 0xdf)
            return continues (1) ? 2 : 0;

        if (lead >= 0xe0 && lead <= 0xef)
        {
            // No overlong forms below U+0800, no UTF-16 surrogates.
            const juce::uint8 lowest = lead == 0xe0 ? 0xa0 : 0x80;
            const juce::uint8 highest = lead == 0xed ? 0x9f : 0xbf;
            return continues (1, lowest, highest) && continues (2) ? 3 : 0;
        }

        if (lead >= 0xf0 && lead <= 0xf4)
        {
            // No overlong forms below U+10000, nothing past U+10FFFF.
            const juce::uint8 lowest = lead == 0xf0 ? 0x90 : 0x80;
            const juce::uint8 highest = lead == 0xf4 ? 0x8f : 0xbf;
            return continues (1, lowest, highest) && continues (2) && continues (3) ? 4 : 0;
        }

        return 0;
    }

    namespace
    {
        bool isWellFormed (const char* bytes, size_t numBytes) noexcept
        {
            const auto* s = reinterpret_cast<const juce::uint8*> (bytes);
            const auto* const end = s + numBytes;

            while (s < end)
            {
                if (end - s >= 8)
                {
                    juce::uint64 word;
                    std::memcpy (&word, s, sizeof (word));

                    // Every ASCII byte has its high bit clear, so a masked word of zero means all
                    // eight bytes are ASCII.
                    if ((word & 0x8080808080808080ull) == 0)
                    {
                        s += 8; // eight ASCII bytes
                        continue;
                    }
                }

                // A NUL byte counts as ASCII here; the caller's bytes hold none.
                if (*s < 0x80)
                    ++s;
                else if (const auto length = wellFormedSequenceLength (s, end); length > 0)
                    s += length;
                else
                    return false;
            }

            return true;
        }
    }

    juce::String toSoundString (const char* bytes, size_t numBytes)
    {
        if (numBytes == 0)
            return {};

        if (isWellFormed (bytes, numBytes))
            return { juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + numBytes) };

        // Decoded from a copy that ends in a NUL, at which JUCE's decoding of
        // a cut-short sequence stops.
        const std::string terminated (bytes, numBytes);
        juce::CharPointer_UTF8 in (terminated.data());
        std::string sound;
        sound.reserve (numBytes); // no character is written longer than it was read

        // Stops at the first character decoded as 0: the copy's own terminator, or an earlier
        // sequence that decodes as NUL.
        while (const auto c = in.getAndAdvance())
        {
            char encoded[4];
            juce::CharPointer_UTF8 out (encoded);
            out.write (c);
            sound.append (encoded, (size_t) (out.getAddress() - encoded));
        }

        return juce::String::fromUTF8 (sound.data(), (int) sound.size());
    }
}
