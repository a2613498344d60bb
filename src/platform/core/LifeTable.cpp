#include "platform/core/LifeTable.h"

#include "platform/memory/SpinLock.h"

#include <mutex>
#include <new>
#include <vector>

namespace wb {
namespace {

struct Slots {
    SpinLock lock;
    std::vector<std::uint32_t> free;
    std::uint32_t used = 0; // slots ever handed out: the next fresh one
};

// Never destroyed: objects of static lifetime may be freed after every other static is gone.
Slots& slots() {
    static Slots* s = new Slots;
    return *s;
}

} // namespace

LifeId LifeTable::acquire() {
    Slots& s = slots();
    std::lock_guard held(s.lock);
    std::uint32_t slot;
    if (!s.free.empty()) {
        slot = s.free.back();
        s.free.pop_back();
    } else {
        if (s.used == kChunkSlots * kMaxChunks) {
            throw std::bad_alloc();
        }
        slot = s.used++;
        if ((slot & (kChunkSlots - 1)) == 0) {
            auto* chunk = new std::atomic<std::uint32_t>[kChunkSlots];
            for (std::uint32_t i = 0; i < kChunkSlots; ++i) {
                chunk[i].store(1, std::memory_order_relaxed);
            }
            chunks_[slot >> kChunkBits].store(chunk, std::memory_order_release);
        }
    }
    const auto* chunk = chunks_[slot >> kChunkBits].load(std::memory_order_relaxed);
    return {slot, chunk[slot & (kChunkSlots - 1)].load(std::memory_order_relaxed)};
}

void LifeTable::release(LifeId id) noexcept {
    if (id.generation == 0) {
        return;
    }
    Slots& s = slots();
    std::lock_guard held(s.lock);
    auto& generation =
        chunks_[id.slot >> kChunkBits].load(std::memory_order_relaxed)[id.slot & (kChunkSlots - 1)];
    std::uint32_t next = id.generation + 1;
    generation.store(next == 0 ? 1 : next, std::memory_order_relaxed);
    try {
        s.free.push_back(id.slot);
    } catch (...) {
        // Out of memory: the slot is simply never reused.
    }
}

} // namespace wb
