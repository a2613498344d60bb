#pragma once
// Where scene objects and components live: blocks of a few sizes (multiples of 8 bytes, up to
// 512), carved from large chunks and reused once freed. A block costs exactly its size — no
// heap header, no rounding beyond 8 — and blocks of one size, made one after another, lie one
// after another, so a frame that steps many objects of a kind walks memory in order.
//
// A block is aligned as any object of its size can need: sizes that are multiples of 16 get
// 16-byte alignment (blocks of that size lie at multiples of it from a 16-byte aligned chunk),
// the others 8, since no object's alignment exceeds the largest power of two dividing its size.
//
// One pool serves the whole process (worlds on several threads included); its chunks are kept
// until the process ends, and freed blocks wait for the next block of their size. Larger
// requests go to the ordinary heap.

#include <cstddef>

namespace wb {

class SmallBlockPool {
public:
    static constexpr std::size_t kGranule = 8;
    static constexpr std::size_t kLargestBlock = 512;

    // Memory for `size` bytes (aligned as above); throws std::bad_alloc when the heap is
    // exhausted.
    static void* allocate(std::size_t size);
    // `size` must be what the block was allocated with.
    static void deallocate(void* block, std::size_t size) noexcept;

    // Bytes of the blocks handed out and not yet returned (their rounded sizes), and bytes held
    // in chunks from the heap: what the pool costs, for measurements.
    static std::size_t bytesInUse();
    static std::size_t bytesReserved();
};

} // namespace wb
