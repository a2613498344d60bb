#pragma once
// Owns started runs and advances them once per frame.

#include "platform/core/Run.h"

#include <cstdint>
#include <vector>

namespace wb {

class Component;

class RunScheduler {
public:
    RunScheduler();
    RunScheduler(const RunScheduler&) = delete;
    RunScheduler& operator=(const RunScheduler&) = delete;
    ~RunScheduler();

    // Game time and frame number as of the start of the current frame.
    void beginFrame(std::uint64_t frame, double gameTime) {
        frame_ = frame;
        time_ = gameTime;
    }

    // Takes the run over for `owner` and runs its first slice now.
    RunHandle start(Run run, Component* owner);
    // Resumes every run whose wait is over, each at most once this frame. Most frames of most
    // worlds have no run at all: then it is a comparison.
    void advance() {
        if (live_ > 0) {
            advanceLive();
        }
    }
    // Ends every run owned by `owner`; a run that is executing right now ends when it suspends.
    void stopAll(const Component* owner);

    bool running(int slot, std::uint32_t generation) const;
    std::size_t liveCount() const;

    // Used by the awaitables.
    void waitTime(int slot, float seconds);
    void waitFrame(int slot);
    void waitRun(int slot, RunHandle target);

private:
    enum class Wait : std::uint8_t { None, Frame, Time, Run };
    struct Slot {
        Run::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        Wait wait = Wait::None;
        double wakeAt = 0;
        int waitSlot = -1;
        std::uint32_t waitGeneration = 0;
        std::uint64_t lastResumed = UINT64_MAX;
        bool live = false;
        bool executing = false;
        bool cancelled = false;
    };
    void advanceLive();
    void resume(int slot);
    void finish(int slot);
    int allocate();

    std::vector<Slot> slots_;
    std::vector<int> free_;
    std::uint64_t frame_ = 0;
    double time_ = 0;
    std::size_t live_ = 0; // slots that hold a run
    bool advancing_ = false;
};

} // namespace wb
