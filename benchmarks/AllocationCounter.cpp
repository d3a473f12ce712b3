#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

// AddressSanitizer brings its own malloc, which must stay in charge.
#if defined(__SANITIZE_ADDRESS__)
 #define NOTELOFT_UNDER_ASAN 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define NOTELOFT_UNDER_ASAN 1
 #endif
#endif

#if defined(__GLIBC__) && ! defined(NOTELOFT_UNDER_ASAN)
 #define NOTELOFT_COUNT_ALLOCATIONS 1
#else
 #define NOTELOFT_COUNT_ALLOCATIONS 0
#endif

#if NOTELOFT_COUNT_ALLOCATIONS
namespace
{
    std::atomic<std::int64_t> allocations { 0 };

    void countOne() noexcept { allocations.fetch_add (1, std::memory_order_relaxed); }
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
        return __libc_malloc (size);
    }
    void* calloc (size_t count, size_t size) noexcept
    {
        countOne();
        return __libc_calloc (count, size);
    }
    void* realloc (void* block, size_t size) noexcept
    {
        countOne();
        return __libc_realloc (block, size);
    }
    void* memalign (size_t align, size_t size) noexcept
    {
        countOne();
        return __libc_memalign (align, size);
    }
    void* aligned_alloc (size_t align, size_t size) noexcept
    {
        countOne();
        return __libc_memalign (align, size);
    }
    void free (void* block) noexcept { __libc_free (block); }

    int posix_memalign (void** result, size_t align, size_t size) noexcept
    {
        countOne();

        if (align < sizeof (void*) || (align & (align - 1)) != 0)
            return EINVAL;

        auto* block = __libc_memalign (align, size);

        if (block == nullptr)
            return ENOMEM;

        *result = block;
        return 0;
    }
}

std::int64_t AllocationCounter::count() noexcept
{
    return allocations.load (std::memory_order_relaxed);
}
#else
std::int64_t AllocationCounter::count() noexcept
{
    return -1;
}
#endif
