#pragma once
// Where scene objects and components live: blocks of a few sizes (multiples of 8 bytes, up to
// 512), carved from large chunks and reused once freed. A block costs exactly its size — no
// heap header, no rounding beyond 8 — and blocks of one size, made one after another, lie one
// after another, so a frame that steps many objects of a kind walks memory in order.
//
// A block is aligned as any object of its size can need: sizes that are multiples of 16 get
// 16-byte alignment (blocks of that size lie at multiples of it from a 16-byte aligned start),
// the others 8, since no object's alignment exceeds the largest power of two dividing its size.
//
// Every block can be named in 32 bits (`BlockRef`): its chunk's number and its place in the
// chunk. Objects link to each other through such names where a pointer would cost twice the
// room (a component's next sibling, an object's parent). So that a block's chunk is found from
// its address, chunks are aligned to their size and begin with their number; a larger request
// gets a run of chunks of its own, named the same way.
//
// One pool serves the whole process (worlds on several threads included); its chunks are kept
// until the process ends, and freed blocks wait for the next block of their size (a larger
// request's run goes back to the heap when freed).

#include <cstddef>
#include <cstdint>

namespace wb {

// A block of the pool named in 32 bits; 0 names none.
using BlockRef = std::uint32_t;

class SmallBlockPool {
public:
    static constexpr std::size_t kGranule = 8;
    static constexpr std::size_t kLargestBlock = 512;
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    // Blocks of one lane never share a chunk with another's. Objects and components take the
    // first; what the engine keeps beside them for a while (an animation's playback) the
    // second, so that a world's objects, freed and made again, still lie one after another
    // rather than between the engine's records of an earlier world; what objects keep of
    // themselves that frames seldom read (names, component lists, children) the third, so that
    // a frame stepping a crowd walks only the parts it reads.
    enum class Lane : unsigned { Objects, Engine, Seldom };

    // Memory for `size` bytes (aligned as above); throws std::bad_alloc when the heap is
    // exhausted or the pool has named as many chunks as it can (8 GiB of them).
    static void* allocate(std::size_t size, Lane lane = Lane::Objects);
    // `size` and `lane` must be what the block was allocated with.
    static void deallocate(void* block, std::size_t size, Lane lane = Lane::Objects) noexcept;

    // The name of the block `at` lies in, or of a place within its first 64 KiB that is a
    // multiple of 8 from its start (a base part of an object in it); 0 for nullptr.
    static BlockRef refOf(const void* at) noexcept {
        if (at == nullptr) {
            return 0;
        }
        const auto address = reinterpret_cast<std::uintptr_t>(at);
        const std::uintptr_t chunk = address & ~std::uintptr_t{kChunkBytes - 1};
        const std::uint32_t number = *reinterpret_cast<const std::uint32_t*>(chunk);
        return number << kOffsetBits | static_cast<std::uint32_t>((address - chunk) / kGranule);
    }
    // The place a name stands for; nullptr for 0. One read of a small table, no branch.
    static void* at(BlockRef ref) noexcept {
        return reinterpret_cast<void*>(chunkStarts_[ref >> kOffsetBits] +
                                       (ref & kOffsetMask) * kGranule);
    }

    // Bytes of the blocks handed out and not yet returned (their rounded sizes; a larger
    // request's run whole), and bytes held in chunks from the heap: what the pool costs, for
    // measurements.
    static std::size_t bytesInUse();
    static std::size_t bytesReserved();

private:
    friend struct PoolChunks;
    static constexpr unsigned kOffsetBits = 13; // 8-byte steps in a 64 KiB chunk
    static constexpr std::uint32_t kOffsetMask = (1u << kOffsetBits) - 1;
    static constexpr std::uint32_t kMaxChunks = 1u << (32 - kOffsetBits - 2);
    // Each named chunk's start by its number; number 0 names none (its start is 0). Written
    // under the pool's lock before a block of the chunk is handed out, so whoever holds a name
    // reads its chunk's start.
    static inline std::uintptr_t chunkStarts_[kMaxChunks] = {};
};

// A pointer to a T that lies in the pool, kept in 32 bits. Reads as a T*; whether it points
// anywhere is answered from the name alone.
template <class T> class BlockPtr {
public:
    BlockPtr() = default;
    BlockPtr(T* p) noexcept : ref_(SmallBlockPool::refOf(p)) {}
    T* get() const noexcept { return static_cast<T*>(SmallBlockPool::at(ref_)); }
    operator T*() const noexcept { return get(); }
    T* operator->() const noexcept { return get(); }
    explicit operator bool() const noexcept { return ref_ != 0; }
    bool operator==(std::nullptr_t) const noexcept { return ref_ == 0; }

private:
    BlockRef ref_ = 0;
};

} // namespace wb
