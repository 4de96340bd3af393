/*
 * Replaces the program's operator new and delete with versions over malloc and free that can
 * count. Each form of new ends in Allocate or AllocateAligned, which raise a per-thread total
 * while that thread's flag is set. A ScopedAllocationCounter sets the flag and reports how far the
 * total has moved since it was made.
 */
#include "tests/common/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Both start from constants, so operator new can read them even during static initialisation.
thread_local bool tCounting = false;
thread_local std::size_t tAllocations = 0;

void* Allocate(std::size_t size)
{
    if (tCounting)
        ++tAllocations;
    // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    if (tCounting)
        ++tAllocations;
    const auto a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment for aligned_alloc: 100 bytes at 64
    // become 128, and 0 becomes 64.
    const std::size_t rounded = ((size ? size : 1) + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded))
        return p;
    throw std::bad_alloc();
}

} // namespace

namespace Corvane::Test {

// The total is not reset, so an outer counter keeps its own start.
ScopedAllocationCounter::ScopedAllocationCounter()
    : mStart(tAllocations)
    , mWasActive(tCounting)
{
    tCounting = true;
}

// Puts back the earlier flag, so the end of an inner counter leaves an outer one counting. Nested
// counters must end in reverse order, on their own thread.
ScopedAllocationCounter::~ScopedAllocationCounter() { tCounting = mWasActive; }

std::size_t ScopedAllocationCounter::Count() const { return tAllocations - mStart; }

} // namespace Corvane::Test

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // An exception leaving a noexcept function would end the program, so failure becomes null.
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return AllocateAligned(size, a); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return AllocateAligned(size, a); } catch (...) { return nullptr; }
}

// free takes memory from malloc and aligned_alloc alike, so each form of delete is the same.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
