#pragma once
// A queue of stereo frames between two threads: one pushes (the game, after each mix), one pops
// (a device's callback). Fixed capacity, lock-free, allocation-free after construction; the
// callback side never waits and never touches anything but this queue.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wb {

class SampleRing {
public:
    explicit SampleRing(std::size_t capacityFrames) : buffer_(2 * capacityFrames) {}

    std::size_t capacity() const { return buffer_.size() / 2; }
    // Frames waiting (either thread; a moment's view).
    std::size_t available() const {
        return static_cast<std::size_t>(written_.load(std::memory_order_acquire) -
                                        read_.load(std::memory_order_acquire));
    }

    // Producer: queues what fits of `frames` frames; returns how many did (the rest is lost).
    std::size_t push(const float* stereo, std::size_t frames) {
        const std::uint64_t w = written_.load(std::memory_order_relaxed);
        const std::uint64_t r = read_.load(std::memory_order_acquire);
        const std::size_t room = capacity() - static_cast<std::size_t>(w - r);
        const std::size_t n = frames < room ? frames : room;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = 2 * static_cast<std::size_t>((w + i) % capacity());
            buffer_[at] = stereo[2 * i];
            buffer_[at + 1] = stereo[2 * i + 1];
        }
        written_.store(w + n, std::memory_order_release);
        return n;
    }

    // Consumer: takes up to `frames` frames into `stereo`; returns how many there were.
    std::size_t pop(float* stereo, std::size_t frames) {
        const std::uint64_t r = read_.load(std::memory_order_relaxed);
        const std::uint64_t w = written_.load(std::memory_order_acquire);
        const std::size_t there = static_cast<std::size_t>(w - r);
        const std::size_t n = frames < there ? frames : there;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = 2 * static_cast<std::size_t>((r + i) % capacity());
            stereo[2 * i] = buffer_[at];
            stereo[2 * i + 1] = buffer_[at + 1];
        }
        read_.store(r + n, std::memory_order_release);
        return n;
    }

    // Consumer: drops the oldest frames so that at most `keep` stay queued.
    void dropOldest(std::size_t keep) {
        const std::uint64_t r = read_.load(std::memory_order_relaxed);
        const std::uint64_t w = written_.load(std::memory_order_acquire);
        if (w - r > keep) {
            read_.store(w - keep, std::memory_order_release);
        }
    }

private:
    std::vector<float> buffer_;
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
};

} // namespace wb
