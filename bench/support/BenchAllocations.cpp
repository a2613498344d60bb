#include "support/BenchAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic because the engine's helper threads allocate too.
std::atomic<std::size_t> gAllocations{0};
std::atomic<std::size_t> gAllocatedBytes{0};
} // namespace

std::size_t wb::bench::allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

std::size_t wb::bench::allocatedBytes() {
    return gAllocatedBytes.load(std::memory_order_relaxed);
}

// GCC sees the replaced operators inlined into this file's own deletes and mistakes the pairs.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
