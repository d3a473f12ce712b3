/*
 * Gives the Linux kernel advice about freshly allocated blocks: large pages over their whole 2 MiB
 * units, and pages written in ahead of use for blocks of at least 64 KiB; without those advice
 * flags the calls do nothing.
 */
#include "processor/FreshMemory.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX
 #include <sys/mman.h>
 #include <unistd.h>
#endif

namespace FreshMemory
{
    namespace
    {
        constexpr std::uintptr_t largePageBytes = 2 * 1024 * 1024;

        /** Asking for a smaller block's pages saves too few stops to be worth
            a call.
        */
        constexpr size_t minimumPrefaultBytes = 64 * 1024;

        [[maybe_unused]] void advise (void* data, size_t numBytes, std::uintptr_t alignment, int advice) noexcept
        {
           #if JUCE_LINUX
            // Only whole aligned units inside the block are advised, so begin rounds up and end
            // rounds down; alignment must be a power of two. A 3 MiB block at 1 MiB gives 2 to 4
            // MiB.
            const auto begin = ((std::uintptr_t) data + alignment - 1) & ~(alignment - 1);
            const auto end = ((std::uintptr_t) data + numBytes) & ~(alignment - 1);

            if (end > begin)
                madvise (reinterpret_cast<void*> (begin), end - begin, advice);
           #else
            juce::ignoreUnused (data, numBytes, alignment, advice);
           #endif
        }
    }

    void preferLargePages ([[maybe_unused]] void* data, [[maybe_unused]] size_t numBytes) noexcept
    {
       #if JUCE_LINUX && defined (MADV_HUGEPAGE)
        advise (data, numBytes, largePageBytes, MADV_HUGEPAGE);
       #endif
    }

    void prefault ([[maybe_unused]] void* data, [[maybe_unused]] size_t numBytes) noexcept
    {
       #if JUCE_LINUX && defined (MADV_POPULATE_WRITE)
        if (numBytes >= minimumPrefaultBytes)
        {
            preferLargePages (data, numBytes);
            // Populating for write maps every page now, so later first writes stop on no page
            // faults.
            advise (data, numBytes, (std::uintptr_t) sysconf (_SC_PAGESIZE), MADV_POPULATE_WRITE);
        }
       #endif
    }
}
