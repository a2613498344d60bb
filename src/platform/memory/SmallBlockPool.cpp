#include "platform/memory/SmallBlockPool.h"

#include "platform/memory/SpinLock.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Free blocks and the unused end of a chunk are poisoned, so that the address checker still
// catches a read of a freed object or past the end of one.
#define WB_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define WB_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define WB_POISON(p, n) ((void)(p), (void)(n))
#define WB_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace wb {

// The pool's chunks: each aligned to its size and beginning with its number, so that a block's
// name is found from its address; numbers of runs given back are kept for reuse.
struct PoolChunks {
    // The start of every chunk, the numbering's first place; blocks begin after it.
    struct Header {
        std::uint32_t number;
    };
    static constexpr std::size_t kHeaderBytes = 16; // keeps the blocks 16-byte aligned
    std::uint32_t used = 1;                         // number 0 names none
    std::vector<std::uint32_t> freeNumbers;

    // A run of `bytes` (a multiple of the chunk size) from the heap, numbered.
    char* take(std::size_t bytes) {
        if (freeNumbers.empty() && used == SmallBlockPool::kMaxChunks) {
            throw std::bad_alloc();
        }
        freeNumbers.reserve(used); // so that giving a number back never allocates
        char* chunk = static_cast<char*>(
            ::operator new (bytes, std::align_val_t{SmallBlockPool::kChunkBytes}));
        std::uint32_t number;
        if (!freeNumbers.empty()) {
            number = freeNumbers.back();
            freeNumbers.pop_back();
        } else {
            number = used++;
        }
        reinterpret_cast<Header*>(chunk)->number = number;
        SmallBlockPool::chunkStarts_[number] = reinterpret_cast<std::uintptr_t>(chunk);
        return chunk;
    }
    void give(char* chunk) noexcept {
        const std::uint32_t number = reinterpret_cast<Header*>(chunk)->number;
        SmallBlockPool::chunkStarts_[number] = 0;
        freeNumbers.push_back(number);
        ::operator delete (chunk, std::align_val_t{SmallBlockPool::kChunkBytes});
    }
};

namespace {

constexpr std::size_t kClasses = SmallBlockPool::kLargestBlock / SmallBlockPool::kGranule;
constexpr std::size_t kLanes = 3;
constexpr std::size_t kChunkBytes = SmallBlockPool::kChunkBytes;
constexpr std::size_t kHeaderBytes = PoolChunks::kHeaderBytes;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* freeList = nullptr;
    char* bumpAt = nullptr; // the untouched rest of this class's newest chunk
    char* bumpEnd = nullptr;
};

struct PoolState {
    SpinLock lock;
    std::array<SizeClass, kClasses * kLanes> classes;
    PoolChunks chunks;
    std::size_t inUse = 0;
    std::size_t reserved = 0;
};

// Never destroyed: objects of static lifetime may give blocks back after every other static is
// gone, and the chunks must outlive all of them (they stay reachable through the table of
// chunk starts, for leak checkers too).
PoolState& state() {
    static PoolState* s = new PoolState;
    return *s;
}

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / SmallBlockPool::kGranule;
}

// A larger request's run: its header, then the block, in whole chunks.
std::size_t runBytes(std::size_t size) {
    return (kHeaderBytes + size + kChunkBytes - 1) / kChunkBytes * kChunkBytes;
}

} // namespace

void* SmallBlockPool::allocate(std::size_t size, Lane lane) {
    PoolState& s = state();
    if (size > kLargestBlock) {
        const std::size_t bytes = runBytes(size);
        std::lock_guard held(s.lock);
        char* run = s.chunks.take(bytes);
        s.reserved += bytes;
        s.inUse += bytes;
        // The run's end past the block is poisoned, as the heap's own blocks end.
        WB_POISON(run + kHeaderBytes + size, bytes - kHeaderBytes - size);
        return run + kHeaderBytes;
    }
    const std::size_t index = classOf(size);
    const std::size_t blockBytes = (index + 1) * kGranule;
    std::lock_guard held(s.lock);
    SizeClass& c = s.classes[static_cast<std::size_t>(lane) * kClasses + index];
    void* block;
    if (c.freeList != nullptr) {
        FreeBlock* b = c.freeList;
        WB_UNPOISON(b, blockBytes);
        c.freeList = b->next;
        block = b;
    } else {
        if (c.bumpAt == c.bumpEnd) {
            // The tail of the previous chunk too small for one more block is left unused.
            char* chunk = s.chunks.take(kChunkBytes);
            s.reserved += kChunkBytes;
            c.bumpAt = chunk + kHeaderBytes;
            c.bumpEnd = c.bumpAt + (kChunkBytes - kHeaderBytes) / blockBytes * blockBytes;
            WB_POISON(c.bumpAt, kChunkBytes - kHeaderBytes);
        }
        block = c.bumpAt;
        c.bumpAt += blockBytes;
        WB_UNPOISON(block, blockBytes);
    }
    s.inUse += blockBytes;
    return block;
}

void SmallBlockPool::deallocate(void* block, std::size_t size, Lane lane) noexcept {
    if (block == nullptr) {
        return;
    }
    PoolState& s = state();
    if (size > kLargestBlock) {
        const std::size_t bytes = runBytes(size);
        std::lock_guard held(s.lock);
        WB_UNPOISON(block, bytes - kHeaderBytes);
        s.chunks.give(static_cast<char*>(block) - kHeaderBytes);
        s.reserved -= bytes;
        s.inUse -= bytes;
        return;
    }
    const std::size_t index = classOf(size);
    const std::size_t blockBytes = (index + 1) * kGranule;
    std::lock_guard held(s.lock);
    SizeClass& c = s.classes[static_cast<std::size_t>(lane) * kClasses + index];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = c.freeList;
    c.freeList = b;
    WB_POISON(block, blockBytes);
    s.inUse -= blockBytes;
}

std::size_t SmallBlockPool::bytesInUse() {
    PoolState& s = state();
    std::lock_guard held(s.lock);
    return s.inUse;
}

std::size_t SmallBlockPool::bytesReserved() {
    PoolState& s = state();
    std::lock_guard held(s.lock);
    return s.reserved;
}

} // namespace wb
