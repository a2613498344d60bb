#include "platform/components/OpenGround.h"

#include "platform/core/Runtime.h"

namespace wb {

// What a runtime answers until its engine names its physics scene's: no inline moves.
const OpenGround Runtime::kClosedGround{};

} // namespace wb
