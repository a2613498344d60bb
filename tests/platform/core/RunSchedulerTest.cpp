// Resumable runs: first slice inline, at most one resume per frame after the per-frame steps,
// timed and frame waits, waiting for another run, and the end of a run with its owner.
#include "platform/core/RunScheduler.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace wb::test {
namespace {

// Writes "frame" into the trace it shares with the runs under test, so the order of entries shows
// whether a slice came before or after the per-frame step. onFrame uses trace unchecked, so it
// must be set before the first step.
class Probe : public Component {
public:
    std::vector<std::string>* trace = nullptr;
    int frameSteps = 0;
    void onFrame() override {
        ++frameSteps;
        trace->push_back("frame");
    }
};

// Takes n + 1 slices: with n = 2 they push "slice 0", "slice 1" and, once the loop ends after the
// second wait, "end". The run holds the vector by reference across its waits, so the vector must
// outlive it.
Run countFrames(std::vector<std::string>& trace, int n) {
    for (int i = 0; i < n; ++i) {
        trace.push_back("slice " + std::to_string(i));
        co_await nextFrame();
    }
    trace.push_back("end");
}

struct Runs : ::testing::Test {
    TestWorld tw;
    std::vector<std::string> trace;
    Probe* probe = nullptr;
    void SetUp() override {
        tw.scene("Runs", [&](World& w) {
            probe = &w.createObject("Probe").addComponent<Probe>();
            probe->trace = &trace;
        });
    }
};

TEST_F(Runs, FirstSliceRunsInsideStartThenOncePerFrameAfterFrameSteps) {
    wb::Run run = countFrames(trace, 2);
    EXPECT_TRUE(trace.empty()) << "a run is returned not yet started";
    // The run is moved into the scheduler's care; the handle is what remains here to ask whether
    // it is still going.
    RunHandle h = probe->startRun(std::move(run));
    EXPECT_EQ(trace, (std::vector<std::string>{"slice 0"}));
    EXPECT_TRUE(h.running());
    tw.step();
    tw.step();
    // The second step resumes the run for the last time: it leaves the loop, pushes "end" and
    // finishes, so the handle reads as not running without a further frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"slice 0", "frame", "slice 1", "frame", "end"}));
    EXPECT_FALSE(h.running());
}

// Frames without a run pass the runs by; a run started after them, or after every run has
// ended (its slot taken again), still goes on frame by frame.
TEST_F(Runs, ARunStartedAfterFramesWithoutRunsGoesOn) {
    tw.steps(3);
    RunHandle first = probe->startRun(countFrames(trace, 1));
    tw.steps(3);
    EXPECT_FALSE(first.running());
    trace.clear();
    RunHandle second = probe->startRun(countFrames(trace, 2));
    tw.steps(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"slice 0", "frame", "slice 1", "frame", "end"}));
    EXPECT_FALSE(second.running());
}

// Tests the flag only when a wait has ended, so a change is noticed up to 0.2 s late. The flag,
// the counter and the end time are the caller's variables, held by reference while the run is
// suspended.
Run pollUntil(bool& flag, int& polls, float& endedAt, const Clock& clock) {
    while (!flag) {
        ++polls;
        co_await waitSeconds(0.2f);
    }
    endedAt = clock.gameTime();
}

TEST_F(Runs, TimedWaitPollsEveryFifthOfASecondOfGameTime) {
    bool flag = false;
    int polls = 0;
    // No game time is negative, so a run that never reached its end would fail the check on
    // endedAt.
    float endedAt = -1;
    probe->startRun(pollUntil(flag, polls, endedAt, tw.world.services().clock()));
    EXPECT_EQ(polls, 1); // the first test is made at once
    tw.steps(12);        // frames 0..11 start before 0.2 s of game time
    EXPECT_EQ(polls, 1);
    tw.step(); // frame 12 starts at 12/60 = 0.2 s
    EXPECT_EQ(polls, 2);
    // The second wait began in frame 12, at 0.2 s, so setting the flag wakes nothing. The next 12
    // steps are frames 13 to 24, and frame 24 starts at 24/60 = 0.4 s, when the run tests the flag
    // again and ends without a third poll.
    flag = true;
    tw.steps(12);
    EXPECT_NEAR(endedAt, 0.4f, 1e-4f);
}

Run child(std::vector<std::string>& trace) {
    trace.push_back("child start");
    co_await nextFrame();
    trace.push_back("child end");
}

Run parent(Component& owner, std::vector<std::string>& trace) {
    // The child's first slice runs inside this call, so "child start" is in the trace before the
    // parent begins to wait. Both runs belong to the same owner.
    RunHandle h = owner.startRun(child(trace));
    co_await waitFor(h);
    trace.push_back("parent resumed");
}

Run instantChild(std::vector<std::string>& trace) {
    trace.push_back("instant");
    co_return;
}

Run parentOfInstant(Component& owner, std::vector<std::string>& trace) {
    // The child has already finished when its handle reaches waitFor, so the parent does not
    // suspend here and goes on within its own startRun call.
    co_await waitFor(owner.startRun(instantChild(trace)));
    trace.push_back("parent continued inline");
}

TEST_F(Runs, WaitingForAnotherRun) {
    probe->startRun(parent(*probe, trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"child start"}));
    tw.step();
    // The child's end and the parent's resumption fall in the same frame: a waiter does not lose a
    // frame after the run it waits for ends.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"child start", "frame", "child end", "parent resumed"}));

    trace.clear();
    probe->startRun(parentOfInstant(*probe, trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"instant", "parent continued inline"}))
        << "a run that never suspends ends inside the call that starts it";
}

// Reports the end of a coroutine frame. As a local of a run that never returns, it is destroyed
// only when the suspended frame itself is, and the bool it points to must still exist then.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

Run forever(bool& destroyed, int& slices) {
    Guard g{&destroyed};
    for (;;) {
        ++slices;
        co_await nextFrame();
    }
}

TEST_F(Runs, RunsEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    struct Case {
        const char* what;
        void (*act)(SceneObject&);
    } cases[] = {{"deactivate", [](SceneObject& o) { o.setActive(false); }},
                 {"destroy", [](SceneObject& o) { o.destroy(); }}};
    for (const Case& c : cases) {
        // Each case gets its own world, because the action leaves the object inactive or
        // destroyed.
        TestWorld w;
        Probe* p = nullptr;
        std::vector<std::string> t;
        w.scene("S", [&](World& world) {
            p = &world.createObject("P").addComponent<Probe>();
            p->trace = &t;
        });
        bool destroyed = false;
        int slices = 0;
        RunHandle h = p->startRun(forever(destroyed, slices));
        w.steps(3);
        // One slice ran inside startRun and one in each of the three steps: 1 + 3 = 4.
        EXPECT_EQ(slices, 4) << c.what;
        c.act(p->object());
        EXPECT_TRUE(destroyed) << c.what << ": the run's frame is freed at once";
        EXPECT_FALSE(h.running()) << c.what;
        // Further frames must not resume the ended run, so the count stays at 4.
        w.steps(3);
        EXPECT_EQ(slices, 4) << c.what;
    }
}

// Stops the runs of `target` by destroying its object in one per-frame step.
class Stopper : public Component {
public:
    SceneObject* target = nullptr;
    std::vector<std::string>* trace = nullptr;
    void onFrame() override {
        if (target != nullptr) {
            target->destroy();
            // Cleared so that the object is destroyed once; on later frames the step does nothing
            // and adds no entry.
            target = nullptr;
            trace->push_back("stopped");
        }
    }
};

// A waiter goes on once the run it waits for is stopped, but only where runs advance: after
// the per-frame steps, never inside the step or other call that stopped the run.
TEST(RunsStopped, WaiterOfAStoppedRunCarriesOnWhenRunsAdvance) {
    struct Case {
        const char* what;
        bool fromFrameStep;
        // What the single step after the trace is cleared must leave behind.
        std::vector<std::string> expected;
    } cases[] = {
        {"stopped in a per-frame step", true, {"stopped", "frame", "waiter goes on"}},
        {"stopped between frames", false, {"frame", "waiter goes on"}},
    };
    for (const Case& c : cases) {
        TestWorld tw;
        std::vector<std::string> trace;
        Probe* probe = nullptr;
        Stopper* stopper = nullptr;
        SceneObject* other = nullptr;
        Component* owner = nullptr;
        tw.scene("S", [&](World& w) {
            other = &w.createObject("Other");
            // The endless run belongs to this object and the waiter to the probe's, so destroying
            // "Other" stops the one and leaves the other alive.
            owner = &other->addComponent<Component>();
            // Created ahead of the probe: the first case expects "stopped" before "frame", so the
            // stopper's step has to come first.
            stopper = &w.createObject("Stopper").addComponent<Stopper>();
            stopper->trace = &trace;
            probe = &w.createObject("Probe").addComponent<Probe>();
            probe->trace = &trace;
        });
        bool destroyed = false;
        int slices = 0;
        RunHandle endless = owner->startRun(forever(destroyed, slices));
        // The lambda captures nothing and takes the handle by value. Parameters are copied into
        // the coroutine's frame, whereas captures would stay in the lambda object and be lost if
        // it went before the run did.
        auto waiter = [](RunHandle h, std::vector<std::string>& trace) -> wb::Run {
            co_await waitFor(h);
            trace.push_back("waiter goes on");
        };
        RunHandle w = probe->startRun(waiter(endless, trace));
        // One frame passes with both runs suspended; its "frame" entry is then dropped, so the
        // trace starts empty for the stop.
        tw.step();
        trace.clear();
        if (c.fromFrameStep) {
            stopper->target = other;
        } else {
            other->destroy();
            EXPECT_TRUE(trace.empty()) << c.what;
        }
        // Between frames the endless run is already stopped here, yet its waiter has not moved. In
        // the other case the stop is still to come, in the next step.
        EXPECT_TRUE(w.running()) << c.what;
        tw.step();
        EXPECT_EQ(trace, c.expected) << c.what;
        EXPECT_FALSE(w.running()) << c.what;
    }
}

} // namespace
} // namespace wb::test
