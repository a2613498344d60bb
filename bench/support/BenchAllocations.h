#pragma once
// Counts every heap allocation of a benchmark program, on every thread, with the bytes asked
// for, so a benchmark can report what a frame or an object costs in allocations. Linking this
// replaces the program's global operator new.

#include <cstddef>

namespace wb::bench {

// Allocations made by the whole program since it started.
std::size_t allocationCount();

// Bytes asked for by those allocations.
std::size_t allocatedBytes();

} // namespace wb::bench
