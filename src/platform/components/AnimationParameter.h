#pragma once
// The name of an animation parameter, looked up once: its first use finds the name's key, a
// small number of a process-wide list of parameter names, and state machines keep their
// parameters by that key, so that later uses compare one number instead of the text (and a
// parameter takes 8 bytes). One handle serves every machine on every thread, so controllers
// share theirs. The name must outlive the handle (a string literal does).

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace wb {

class AnimationParameter {
public:
    // Names the list holds at most; parameter names come from code and scene data.
    static constexpr std::uint32_t kMaxNames = 1u << 16;
    static constexpr std::uint32_t kNoKey = UINT32_MAX;

    explicit constexpr AnimationParameter(std::string_view name) : name_(name) {}
    AnimationParameter(const AnimationParameter&) = delete;
    AnimationParameter& operator=(const AnimationParameter&) = delete;
    std::string_view name() const { return name_; }

    // The name's key; equal names share one. Remembered on first use: threads that race to it
    // find the same key.
    std::uint32_t key() const {
        std::uint32_t key = key_.load(std::memory_order_acquire);
        if (key == kNoKey) [[unlikely]] {
            key = keyFor(name_);
            key_.store(key, std::memory_order_release);
        }
        return key;
    }
    // The key as far as this handle knows it: kNoKey before its first key() (no parameter
    // has that key, so a search for it finds nothing and may then ask key()).
    std::uint32_t knownKey() const { return key_.load(std::memory_order_acquire); }
    // The key of `name`, made on first use; keys last as long as the process. Throws
    // std::length_error past kMaxNames names.
    static std::uint32_t keyFor(std::string_view name);
    // The name a key stands for: a plain read, no lock (a key is only ever handed out once its
    // name is in place).
    static const std::string& nameOf(std::uint32_t key) {
        const Chunk* chunk = chunks_[key >> kChunkBits].load(std::memory_order_acquire);
        return *chunk->names[key & kChunkMask].load(std::memory_order_acquire);
    }

private:
    static constexpr unsigned kChunkBits = 8;
    static constexpr std::uint32_t kChunkMask = (1u << kChunkBits) - 1;
    struct Chunk {
        std::atomic<const std::string*> names[1u << kChunkBits] = {};
    };
    // Chunks are only ever added, and a name's place is written before its key is handed out.
    static inline std::atomic<Chunk*> chunks_[kMaxNames >> kChunkBits] = {};

    std::string_view name_;
    mutable std::atomic<std::uint32_t> key_{kNoKey};
};

} // namespace wb
