#include "platform/components/AnimationParameter.h"

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>

namespace wb {

std::uint32_t AnimationParameter::keyFor(std::string_view name) {
    // Never destroyed: machines of static lifetime may still name their parameters at exit.
    // The map's nodes hold the names where they stay.
    struct Names {
        std::mutex mutex;
        std::map<std::string, std::uint32_t, std::less<>> keys;
    };
    static Names* names = new Names;
    std::lock_guard lock(names->mutex);
    if (auto it = names->keys.find(name); it != names->keys.end()) {
        return it->second;
    }
    const auto key = static_cast<std::uint32_t>(names->keys.size());
    if (key >= kMaxNames) {
        throw std::length_error("AnimationParameter: too many parameter names");
    }
    const std::string& kept = names->keys.emplace(name, key).first->first;
    std::atomic<Chunk*>& slot = chunks_[key >> kChunkBits];
    Chunk* chunk = slot.load(std::memory_order_relaxed);
    if (chunk == nullptr) {
        chunk = new Chunk{}; // kept for the life of the process, like the names
        slot.store(chunk, std::memory_order_release);
    }
    chunk->names[key & kChunkMask].store(&kept, std::memory_order_release);
    return key;
}

} // namespace wb
