#pragma once

#include <cstddef>

/** Conversions to int that never overflow: values beyond the range of int
    give its nearest limit.
*/
namespace SaturatingInt
{
    /** The number at the start of a text, read as the C library's atoi reads
        it (leading white space, an optional sign, decimal digits up to the
        first other character, 0 without digits), stopping at `numBytes` or at
        a NUL byte, whichever comes first.
    */
    int fromText (const char* text, size_t numBytes) noexcept;

    /** The same for a NUL-terminated text. */
    int fromText (const char* text) noexcept;

    /** A double truncated towards zero; NaN gives 0. */
    int fromDouble (double value) noexcept;
}
