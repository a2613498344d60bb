#pragma once
// Counts heap allocations made on the calling thread, to show that a steady-state step
// allocates nothing.

#include <cstddef>

namespace wb::test {

// Allocations made by this thread since the process started.
std::size_t allocationCount();

// Allocations made on this thread between construction and count().
class AllocationCounter {
public:
    AllocationCounter() : start_(allocationCount()) {}
    std::size_t count() const { return allocationCount() - start_; }

private:
    std::size_t start_;
};

} // namespace wb::test
