/*
 * Replaces the executable's global operator new and delete with malloc and free wrappers that
 * count each call, so tests can compare allocations() and releases() before and after a path.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Relaxed ordering keeps each count exact across threads but orders no other memory.
std::atomic<int64_t> newCalls{0};
std::atomic<int64_t> deleteCalls{0};

void* countedAllocate(std::size_t size)
{
    newCalls.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request is made as one byte, so new(0) still returns a distinct non-null
    // pointer.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void countedRelease(void* p) noexcept
{
    // Null pointers are not counted, which keeps live() at zero after matched new/delete pairs.
    if (p) {
        deleteCalls.fetch_add(1, std::memory_order_relaxed);
        std::free(p);
    }
}

} // namespace

int64_t AllocationCounter::allocations() { return newCalls.load(std::memory_order_relaxed); }

int64_t AllocationCounter::releases() { return deleteCalls.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return countedAllocate(size); }
void* operator new[](std::size_t size) { return countedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms count the attempt, then turn bad_alloc into a null return.
    try {
        return countedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return countedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { countedRelease(p); }
void operator delete[](void* p) noexcept { countedRelease(p); }
// The sized forms ignore the size and release through the same path.
void operator delete(void* p, std::size_t) noexcept { countedRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { countedRelease(p); }
