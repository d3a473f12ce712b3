/*
 * Takes over malloc, calloc, realloc, memalign, aligned_alloc, posix_memalign and free for the
 * whole program on glibc builds without AddressSanitizer, and forwards each call to glibc's own
 * __libc_ functions. Each allocating call raises a call count. added() and removed() move a live
 * byte total by each block's malloc_usable_size, and added() also raises a peak. The
 * AllocationCounter functions read these relaxed atomics; elsewhere they report -1 and resetPeak()
 * does nothing.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

// AddressSanitizer brings its own malloc, which must stay in charge.
#if defined(__SANITIZE_ADDRESS__)
 #define NOTELOFT_UNDER_ASAN 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define NOTELOFT_UNDER_ASAN 1
 #endif
#endif

#if defined(__GLIBC__) && ! defined(NOTELOFT_UNDER_ASAN)
 // Counting needs both the __libc_ entry points and malloc_usable_size, so it is on only for glibc
 // without AddressSanitizer.
 #define NOTELOFT_COUNT_ALLOCATIONS 1
#else
 #define NOTELOFT_COUNT_ALLOCATIONS 0
#endif

#if NOTELOFT_COUNT_ALLOCATIONS
namespace
{
    std::atomic<std::int64_t> allocations { 0 }, bytesLive { 0 }, bytesPeak { 0 };

    void countOne() noexcept { allocations.fetch_add (1, std::memory_order_relaxed); }

    // Bytes are counted as the allocator reserved them for each block.
    void* added (void* block) noexcept
    {
        if (block != nullptr)
        {
            const auto size = (std::int64_t) malloc_usable_size (block);
            const auto now = bytesLive.fetch_add (size, std::memory_order_relaxed) + size;
            auto peak = bytesPeak.load (std::memory_order_relaxed);

            // On failure compare_exchange_weak reloads peak, so the loop ends once peak is at
            // least now; live 100 against peak 90 stores 100.
            while (now > peak && ! bytesPeak.compare_exchange_weak (peak, now, std::memory_order_relaxed))
            {
            }
        }

        return block;
    }

    void removed (void* block) noexcept
    {
        if (block != nullptr)
            bytesLive.fetch_sub ((std::int64_t) malloc_usable_size (block), std::memory_order_relaxed);
    }
}

// glibc's allocator under its own names; the definitions below take the
// public names for the whole program and count every call.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

    void* malloc (size_t size) noexcept
    {
        countOne();
        return added (__libc_malloc (size));
    }
    void* calloc (size_t count, size_t size) noexcept
    {
        countOne();
        return added (__libc_calloc (count, size));
    }
    void* realloc (void* block, size_t size) noexcept
    {
        countOne();

        // The old block's bytes count until the new block exists.
        const auto oldSize = block != nullptr ? (std::int64_t) malloc_usable_size (block) : 0;
        auto* result = __libc_realloc (block, size);

        // A failed resize leaves the old block allocated, so its bytes stay counted; with size 0
        // and a null result, the old bytes are dropped and added() adds nothing.
        if (result == nullptr && size != 0)
            return nullptr;

        bytesLive.fetch_sub (oldSize, std::memory_order_relaxed);
        return added (result);
    }
    void* memalign (size_t align, size_t size) noexcept
    {
        countOne();
        return added (__libc_memalign (align, size));
    }
    void* aligned_alloc (size_t align, size_t size) noexcept
    {
        countOne();
        return added (__libc_memalign (align, size));
    }
    void free (void* block) noexcept
    {
        // The size is read before the block is released, while malloc_usable_size can still
        // measure it.
        removed (block);
        __libc_free (block);
    }

    int posix_memalign (void** result, size_t align, size_t size) noexcept
    {
        // Counted before validation, so rejected requests add to the count too.
        countOne();

        // The alignment must be a power of two of at least pointer size; 24 fails because 24 & 23
        // is 16.
        if (align < sizeof (void*) || (align & (align - 1)) != 0)
            return EINVAL;

        auto* block = __libc_memalign (align, size);

        if (block == nullptr)
            return ENOMEM;

        *result = added (block);
        return 0;
    }
}

std::int64_t AllocationCounter::count() noexcept
{
    return allocations.load (std::memory_order_relaxed);
}

std::int64_t AllocationCounter::bytesInUse() noexcept
{
    return bytesLive.load (std::memory_order_relaxed);
}

void AllocationCounter::resetPeak() noexcept
{
    // Starting the peak from the live total makes peakBytes() cover only what happens after this
    // call.
    bytesPeak.store (bytesLive.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

std::int64_t AllocationCounter::peakBytes() noexcept
{
    return bytesPeak.load (std::memory_order_relaxed);
}
#else
std::int64_t AllocationCounter::count() noexcept
{
    return -1;
}

std::int64_t AllocationCounter::bytesInUse() noexcept
{
    return -1;
}

void AllocationCounter::resetPeak() noexcept {}

std::int64_t AllocationCounter::peakBytes() noexcept
{
    return -1;
}
#endif
