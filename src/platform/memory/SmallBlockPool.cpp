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
namespace {

constexpr std::size_t kClasses = SmallBlockPool::kLargestBlock / SmallBlockPool::kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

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
    std::array<SizeClass, kClasses> classes;
    // Every chunk's start: the chunks stay reachable (for leak checkers too) once full.
    std::vector<char*> chunks;
    std::size_t inUse = 0;
    std::size_t reserved = 0;
};

// Never destroyed: objects of static lifetime may give blocks back after every other static is
// gone, and the chunks must outlive all of them.
PoolState& state() {
    static PoolState* s = new PoolState;
    return *s;
}

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / SmallBlockPool::kGranule;
}

} // namespace

void* SmallBlockPool::allocate(std::size_t size) {
    if (size > kLargestBlock) {
        return ::operator new(size);
    }
    const std::size_t index = classOf(size);
    const std::size_t blockBytes = (index + 1) * kGranule;
    PoolState& s = state();
    std::lock_guard held(s.lock);
    SizeClass& c = s.classes[index];
    void* block;
    if (c.freeList != nullptr) {
        FreeBlock* b = c.freeList;
        WB_UNPOISON(b, blockBytes);
        c.freeList = b->next;
        block = b;
    } else {
        if (c.bumpAt == c.bumpEnd) {
            // The tail of the previous chunk too small for one more block is left unused.
            s.chunks.reserve(s.chunks.size() + 1);
            // 16-byte aligned on every target (a 32-bit heap gives only 8 by default), so
            // blocks whose size is a multiple of 16 are too.
            char* chunk = static_cast<char*>(::operator new (kChunkBytes, std::align_val_t{16}));
            s.chunks.push_back(chunk);
            s.reserved += kChunkBytes;
            c.bumpAt = chunk;
            c.bumpEnd = chunk + kChunkBytes / blockBytes * blockBytes;
            WB_POISON(chunk, kChunkBytes);
        }
        block = c.bumpAt;
        c.bumpAt += blockBytes;
        WB_UNPOISON(block, blockBytes);
    }
    s.inUse += blockBytes;
    return block;
}

void SmallBlockPool::deallocate(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = classOf(size);
    const std::size_t blockBytes = (index + 1) * kGranule;
    PoolState& s = state();
    std::lock_guard held(s.lock);
    SizeClass& c = s.classes[index];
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
