#pragma once
// The names of scene objects (and other texts that many components hold alike, SharedText), kept
// once each for the whole process: an object holds a 4-byte index, not a string of its own,
// since the objects of a scene mostly share a few names (a level's many "Wolf"s). Each name counts
// the objects that hold it. One that nobody holds waits to be asked for again (an object made and
// freed every frame allocates nothing for its name), until there are more such names than held
// ones: then they all go, so names made up during play
// ("Bullet 17") do not pile up. The text of a held name stays where it is, and reading it takes
// no lock.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace wb {

class NameTable {
public:
    // The index of `text`, held once more; throws std::bad_alloc past 16 million names at once.
    static std::uint32_t acquire(std::string_view text);
    // Holds a held name once more.
    static void hold(std::uint32_t index) noexcept;
    // Lets go of one hold; the last one frees the name, and its index may serve another.
    static void release(std::uint32_t index) noexcept;

    // The text of a held name.
    static const std::string& text(std::uint32_t index) noexcept {
        const Entry* chunk = chunks_[index >> kChunkBits].load(std::memory_order_acquire);
        return chunk[index & (kChunkEntries - 1)].text;
    }

    // Names listed now (held, or waiting to be asked for again), for tests and measurements.
    static std::size_t listed();

private:
    struct Entry {
        std::string text;
        std::uint32_t holds = 0;
        bool listed = false; // found by its text: held, or waiting to be asked for again
    };
    static Entry& entry(std::uint32_t index) noexcept {
        return chunks_[index >> kChunkBits].load(
            std::memory_order_relaxed)[index & (kChunkEntries - 1)];
    }
    static void dropUnheld() noexcept;
    static constexpr unsigned kChunkBits = 8;
    static constexpr std::uint32_t kChunkEntries = 1u << kChunkBits;
    static constexpr std::uint32_t kMaxChunks = 1u << 16;
    // Chunks are only ever added; an index handed out lies in a chunk already published.
    static inline std::atomic<Entry*> chunks_[kMaxChunks] = {};
};

} // namespace wb
