#pragma once
// A lock for the few instructions of a process-wide table's update (a pool's free list, a slot
// of the life table), taken several times for every object made: uncontended, it costs one
// atomic exchange to take and a plain store to give back, where a mutex costs a call and an
// atomic update each way. Contention is rare (worlds on several threads); a waiter spins on a
// read and yields to the scheduler after a while, so a holder that was preempted gets to run.

#include <atomic>
#include <thread>

namespace wb {

class SpinLock {
public:
    void lock() noexcept {
        for (;;) {
            if (!held_.exchange(true, std::memory_order_acquire)) {
                return;
            }
            for (int spins = 0; held_.load(std::memory_order_relaxed); ++spins) {
                if (spins >= 64) {
                    std::this_thread::yield();
                }
            }
        }
    }
    void unlock() noexcept { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};

} // namespace wb
