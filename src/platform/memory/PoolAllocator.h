#pragma once
// A standard allocator over the small-block pool, for the small arrays that components keep
// (a few animation parameters): they then cost their size, next to their owners' kind.

#include "platform/memory/SmallBlockPool.h"

#include <cstddef>

namespace wb {

template <class T> class PoolAllocator {
public:
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) {}

    T* allocate(std::size_t n) { return static_cast<T*>(SmallBlockPool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SmallBlockPool::deallocate(p, n * sizeof(T)); }

    template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
};

} // namespace wb
