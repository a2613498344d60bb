#pragma once
// Resumable runs as C++20 coroutines.
//
// A function returning `Run` is a run: calling it creates the run suspended ("not yet
// started"). Component::startRun runs its first slice at once, inside that call; afterwards the
// scheduler resumes it at most once per frame, after the per-frame steps. Inside a run:
//   co_await waitSeconds(s);   resumes at the first frame whose game time is s seconds later
//   co_await nextFrame();      resumes in the next frame
//   co_await waitFor(handle);  resumes when that run has ended (at once if it already has)
// One allocation per run (its coroutine frame); none per resume.

#include "platform/core/Portability.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace wb {

class RunScheduler;

class Run {
public:
    struct promise_type {
        RunScheduler* scheduler = nullptr;
        int slot = -1;

        Run get_return_object() { return Run(CoroutineHandle<promise_type>::from_promise(*this)); }
        SuspendAlways initial_suspend() noexcept { return {}; }
        SuspendAlways final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = CoroutineHandle<promise_type>;

    Run() = default;
    Run(Run&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Run& operator=(Run&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to a scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Run(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Names a started run; tells whether it is still going. Stays valid after the run ends.
class RunHandle {
public:
    RunHandle() = default;
    RunHandle(RunScheduler* scheduler, int slot, std::uint32_t generation)
        : scheduler_(scheduler), slot_(slot), generation_(generation) {}
    bool running() const;
    RunScheduler* scheduler() const { return scheduler_; }
    int slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

private:
    RunScheduler* scheduler_ = nullptr;
    int slot_ = -1;
    std::uint32_t generation_ = 0;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Run::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Run::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForRun {
    RunHandle target;
    bool await_ready() const noexcept { return !target.running(); }
    void await_suspend(Run::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(float seconds) {
    return {seconds};
}
inline WaitNextFrame nextFrame() {
    return {};
}
inline WaitForRun waitFor(RunHandle run) {
    return {run};
}

} // namespace wb
