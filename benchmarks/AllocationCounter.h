#pragma once

#include <cstdint>

/** Counts the heap allocations of the whole benchmark program (malloc and
    everything built on it: operator new, JUCE's HeapBlock). Where the C
    library gives no way to count, the count stays at -1.
*/
namespace AllocationCounter
{
    std::int64_t count() noexcept;
}
