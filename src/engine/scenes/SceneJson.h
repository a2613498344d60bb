#pragma once
// Scene files are JSON; what reads them names the document type Json.

#include <nlohmann/json.hpp>

namespace wb {

using Json = nlohmann::json;

} // namespace wb
