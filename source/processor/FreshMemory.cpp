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
        /** Only blocks this large are worth a call: smaller ones mostly reuse
            memory the allocator has already touched.
        */
        constexpr size_t minimumBytes = 4 * 1024 * 1024;

        [[maybe_unused]] void advise (void* data, size_t numBytes, std::uintptr_t alignment, int advice) noexcept
        {
           #if JUCE_LINUX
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
        if (numBytes >= minimumBytes)
            advise (data, numBytes, 2 * 1024 * 1024, MADV_HUGEPAGE);
       #endif
    }

    void prefault ([[maybe_unused]] void* data, [[maybe_unused]] size_t numBytes) noexcept
    {
       #if JUCE_LINUX && defined (MADV_POPULATE_WRITE)
        if (numBytes >= minimumBytes)
        {
            preferLargePages (data, numBytes);
            advise (data, numBytes, (std::uintptr_t) sysconf (_SC_PAGESIZE), MADV_POPULATE_WRITE);
        }
       #endif
    }
}
