/*
 * Converts text and doubles to int, clamping anything beyond int's range to the nearer limit
 * instead of overflowing.
 */
#include "processor/SaturatingInt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace SaturatingInt
{
    int fromText (const char* text, size_t numBytes) noexcept
    {
        // INT_MAX + 1 is the magnitude of INT_MIN. Clamping to it after each digit keeps the
        // 64-bit sum bounded however many digits follow, so "-99999999999" gives INT_MIN.
        constexpr std::int64_t limit = (std::int64_t) std::numeric_limits<int>::max() + 1;

        const auto* p = reinterpret_cast<const unsigned char*> (text);
        const auto* const end = p + numBytes;

        while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
            ++p;

        const bool negative = p != end && *p == '-';

        if (p != end && (*p == '-' || *p == '+'))
            ++p;

        std::int64_t magnitude = 0;

        for (; p != end && *p >= '0' && *p <= '9'; ++p)
            magnitude = std::min (magnitude * 10 + (*p - '0'), limit);

        if (negative)
            return (int) -magnitude;

        return (int) std::min (magnitude, limit - 1);
    }

    int fromText (const char* text) noexcept
    {
        return fromText (text, std::strlen (text));
    }

    int fromDouble (double value) noexcept
    {
        if (std::isnan (value))
            return 0;

        // 2147483648.0 is INT_MAX + 1. Values strictly between -2147483649 and it truncate into
        // range, so -2147483648.9 gives INT_MIN.
        if (value >= 2147483648.0)
            return std::numeric_limits<int>::max();

        if (value <= -2147483649.0)
            return std::numeric_limits<int>::min();

        return (int) value;
    }
}
