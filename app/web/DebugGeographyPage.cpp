// The browser's debug geography: the page's own origin serves every code's answer as a file,
// geo/CC/json.gp beside the page, so the lookup is fetched as a real one is, without needing
// another origin's permission.
#include "app/DebugGeography.h"

#include "engine/web/LoopbackResponder.h"

namespace wb {

DebugGeography::DebugGeography(std::string_view code) : lookupUrl_("geo/" + std::string(code)) {}

DebugGeography::~DebugGeography() = default;

} // namespace wb
