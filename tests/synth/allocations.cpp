// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "tests/synth/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counts each call of the replaced operator new, array and aligned forms included, from any
// thread; it is atomic so that counts made on a sound library's thread and on a test's thread at
// once are all kept.
std::atomic<long> allocations{0};
} // namespace

long allocationsSoFar() { return allocations.load(); }

void *operator new(std::size_t size)
{
    ++allocations;
    // A request for zero bytes is asked of malloc as one byte, since malloc(0) may return null,
    // which would throw bad_alloc.
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size) { return operator new(size); }

void *operator new(std::size_t size, std::align_val_t alignment)
{
    ++allocations;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc takes a size that is a multiple of the alignment, so the size is rounded up:
    // 100 bytes at alignment 64 becomes (100 + 63) / 64 * 64 = 128.
    if (void *memory = std::aligned_alloc(align, (size + align - 1) / align * align))
        return memory;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}

// Each form of delete frees with std::free, which matches both malloc and aligned_alloc above; the
// size and alignment it is given are not needed for that.
void operator delete(void *memory) noexcept { std::free(memory); }
void operator delete[](void *memory) noexcept { std::free(memory); }
void operator delete(void *memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete[](void *memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete(void *memory, std::align_val_t /*alignment*/) noexcept { std::free(memory); }
void operator delete[](void *memory, std::align_val_t /*alignment*/) noexcept { std::free(memory); }
void operator delete(void *memory, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept
{
    std::free(memory);
}
void operator delete[](void *memory, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept
{
    std::free(memory);
}
