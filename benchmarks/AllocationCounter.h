#pragma once

#include <cstdint>

/** Counts the heap allocations of the whole benchmark program (malloc and
    everything built on it: operator new, JUCE's HeapBlock). Where the C
    library gives no way to count, the count stays at -1.
*/
namespace AllocationCounter
{
    std::int64_t count() noexcept;

    /** The bytes of all blocks now allocated, and the most there were since
        the last resetPeak(); -1 where allocations are not counted.
    */
    std::int64_t bytesInUse() noexcept;
    void resetPeak() noexcept;
    std::int64_t peakBytes() noexcept;
}
