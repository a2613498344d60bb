#pragma once
// The options a benchmark starts a Game with: offscreen-sized, stepped by hand, its data in a
// temporary folder of its own, and no network (the start screen's lookup fails at once and
// keeps the detecting state).

#include "app/Game.h"

#include <string>

namespace wb::bench {

// `tag` names the data folder, so benchmarks running side by side keep apart.
GameOptions gameOptions(const char* scene, int width, int height, const std::string& tag);

} // namespace wb::bench
