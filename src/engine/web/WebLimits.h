#pragma once
// The bounds every desktop transfer runs within, whichever client carries it: a total wall-clock
// limit (which bounds the connect too, unless a shorter connect limit is asked for) and a cap on
// the response bytes, so nothing hangs or grows without limit.

#include <chrono>
#include <cstddef>

namespace wb {

struct WebLimits {
    // 0: the handshake is bounded by the total limit alone.
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds totalTimeout{15000};
    std::size_t maxResponseBytes = 64 * 1024;
    // Off: connect directly even when the environment names a proxy.
    bool useEnvironmentProxy = true;
};

} // namespace wb
