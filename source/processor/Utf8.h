#pragma once

#include <juce_core/juce_core.h>

/** UTF-8 as the state's texts hold it. A juce::String holds whatever bytes
    it is given; JUCE then steps over a lead byte's continuation bytes without
    looking at them, so a malformed sequence at the end of a text would be
    read past its terminating NUL. Texts read from outside are therefore made
    sound first: every character as JUCE decodes it, written again.
*/
namespace Utf8
{
    /** The length of the well-formed sequence of two to four bytes that
        starts at `s`, given the `end` of the bytes, else 0. Such a sequence
        stands for one character beyond ASCII that JUCE decodes and encodes
        again as the same bytes.
    */
    int wellFormedSequenceLength (const juce::uint8* s, const juce::uint8* end) noexcept;

    /** A text from bytes that may be malformed UTF-8 and hold no NUL byte:
        well-formed bytes as they stand, anything else decoded character by
        character as juce::String decodes it and encoded again, so that each
        lead byte is followed by its continuation bytes. A sequence that
        decodes as NUL ends the text there, as it already ends it for JUCE.
    */
    juce::String toSoundString (const char* bytes, size_t numBytes);
}
