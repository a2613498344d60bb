#pragma once
// How a weak handle knows whether its target still lives without owning any part of it: every
// live scene object holds a slot of one process-wide table, and the slot's generation moves on
// when the object is freed. A handle keeps the slot and the generation it saw; it reads as dead
// once they differ. Slots are reused, and the table's memory stays for the life of the process,
// so a handle may outlive its target's world.

#include <atomic>
#include <cstdint>

namespace wb {

struct LifeId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0: never alive (an empty handle, an unattached component)
};

class LifeTable {
public:
    // A slot for a new object, alive until released. Throws std::bad_alloc past 64 million
    // objects alive at once.
    static LifeId acquire();
    // Every handle taken before reads dead from now on; the slot may serve a later object.
    static void release(LifeId id) noexcept;

    // A live object's id from its slot (an object keeps only the slot).
    static LifeId current(std::uint32_t slot) noexcept {
        const std::atomic<std::uint32_t>* chunk =
            chunks_[slot >> kChunkBits].load(std::memory_order_acquire);
        return {slot, chunk[slot & (kChunkSlots - 1)].load(std::memory_order_relaxed)};
    }

    static bool alive(LifeId id) noexcept {
        if (id.generation == 0) {
            return false;
        }
        const std::atomic<std::uint32_t>* chunk =
            chunks_[id.slot >> kChunkBits].load(std::memory_order_acquire);
        return chunk[id.slot & (kChunkSlots - 1)].load(std::memory_order_relaxed) == id.generation;
    }

    // Bits a slot needs.
    static constexpr unsigned kSlotBits = 26;

private:
    static constexpr unsigned kChunkBits = 14;
    static constexpr std::uint32_t kChunkSlots = 1u << kChunkBits;
    static constexpr std::uint32_t kMaxChunks = 1u << (kSlotBits - kChunkBits);
    // Chunks are only ever added; a slot handed out lies in a chunk already published.
    static inline std::atomic<std::atomic<std::uint32_t>*> chunks_[kMaxChunks] = {};
};

} // namespace wb
