#include "platform/core/RunScheduler.h"

#include <cassert>

namespace wb {

namespace {
// Game time is a sum of frame times; a wait that should end on a frame boundary must not miss
// it by a rounding error of that sum.
constexpr double kTimeSlack = 1e-6;
} // namespace

bool RunHandle::running() const {
    return scheduler_ != nullptr && scheduler_->running(slot_, generation_);
}

void WaitSeconds::await_suspend(Run::Handle h) const noexcept {
    h.promise().scheduler->waitTime(h.promise().slot, seconds);
}
void WaitNextFrame::await_suspend(Run::Handle h) const noexcept {
    h.promise().scheduler->waitFrame(h.promise().slot);
}
void WaitForRun::await_suspend(Run::Handle h) const noexcept {
    h.promise().scheduler->waitRun(h.promise().slot, target);
}

RunScheduler::RunScheduler() {
    slots_.reserve(64);
}

RunScheduler::~RunScheduler() {
    for (auto& s : slots_) {
        if (s.live && s.handle) {
            s.handle.destroy();
        }
    }
}

int RunScheduler::allocate() {
    if (!free_.empty()) {
        int i = free_.back();
        free_.pop_back();
        return i;
    }
    slots_.push_back({});
    return static_cast<int>(slots_.size()) - 1;
}

RunHandle RunScheduler::start(Run run, Component* owner) {
    if (!run.valid()) {
        return {};
    }
    int i = allocate();
    Slot& s = slots_[i];
    s.handle = run.release();
    s.owner = owner;
    s.wait = Wait::None;
    s.live = true;
    ++live_;
    s.cancelled = false;
    s.handle.promise().scheduler = this;
    s.handle.promise().slot = i;
    RunHandle handle(this, i, s.generation);
    resume(i);
    return handle;
}

void RunScheduler::resume(int i) {
    slots_[i].lastResumed = frame_;
    slots_[i].wait = Wait::None;
    slots_[i].executing = true;
    Run::Handle h = slots_[i].handle;
    h.resume();
    // The vector may have grown while the run executed: index again.
    slots_[i].executing = false;
    if (h.done() || slots_[i].cancelled) {
        finish(i);
    }
}

void RunScheduler::finish(int i) {
    Slot& s = slots_[i];
    std::uint32_t generation = s.generation;
    s.handle.destroy();
    s.handle = {};
    s.live = false;
    --live_;
    s.owner = nullptr;
    s.generation = generation + 1;
    free_.push_back(i);
    // Wake the runs that waited for this one: at once while runs are being advanced, unless
    // they already ran this frame. A run stopped from elsewhere (a per-frame step, a GUI event,
    // a scene load) hands its waiters to the next advance, so they never run amid those steps.
    for (std::size_t w = 0; w < slots_.size(); ++w) {
        Slot& waiter = slots_[w];
        if (!waiter.live || waiter.wait != Wait::Run || waiter.waitSlot != i ||
            waiter.waitGeneration != generation) {
            continue;
        }
        if (waiter.cancelled) {
            continue;
        }
        if (waiter.lastResumed == frame_ || !advancing_) {
            waiter.wait = Wait::Frame;
        } else {
            resume(static_cast<int>(w));
        }
    }
}

void RunScheduler::advanceLive() {
    // Runs started during this pass already had their first slice; the size bound skips them.
    const std::size_t n = slots_.size();
    advancing_ = true;
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (!s.live || s.cancelled || s.executing || s.lastResumed == frame_) {
            continue;
        }
        bool ready =
            s.wait == Wait::Frame || (s.wait == Wait::Time && time_ + kTimeSlack >= s.wakeAt);
        if (ready) {
            resume(static_cast<int>(i));
        }
    }
    advancing_ = false;
}

void RunScheduler::stopAll(const Component* owner) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.live || s.owner != owner || s.cancelled) {
            continue;
        }
        s.cancelled = true;
        if (!s.executing) {
            finish(static_cast<int>(i));
        }
    }
}

bool RunScheduler::running(int slot, std::uint32_t generation) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < slots_.size() && slots_[slot].live &&
           slots_[slot].generation == generation && !slots_[slot].cancelled;
}

std::size_t RunScheduler::liveCount() const {
    std::size_t n = 0;
    for (auto& s : slots_) {
        n += s.live ? 1 : 0;
    }
    return n;
}

void RunScheduler::waitTime(int slot, float seconds) {
    slots_[slot].wait = Wait::Time;
    slots_[slot].wakeAt = time_ + seconds;
}

void RunScheduler::waitFrame(int slot) {
    slots_[slot].wait = Wait::Frame;
}

void RunScheduler::waitRun(int slot, RunHandle target) {
    slots_[slot].wait = Wait::Run;
    slots_[slot].waitSlot = target.slot();
    slots_[slot].waitGeneration = target.generation();
}

} // namespace wb
