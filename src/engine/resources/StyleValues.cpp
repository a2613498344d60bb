#include "engine/resources/StyleValues.h"

#include <string>
#include <utility>

namespace wb {

bool readColor(const nlohmann::json& j, SrgbColor& out) {
    if (!j.is_array() || j.size() != 4) {
        return false;
    }
    float v[4];
    for (int i = 0; i < 4; ++i) {
        if (!j[i].is_number()) {
            return false;
        }
        v[i] = j[i].get<float>();
        if (!(v[i] >= 0.0f && v[i] <= 1.0f)) {
            return false;
        }
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool readAlignment(const nlohmann::json& j, TextAlignment& out) {
    static const std::pair<const char*, TextAlignment> names[] = {
        {"UpperLeft", TextAlignment::UpperLeft},       {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},     {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},       {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight}};
    if (!j.is_string()) {
        return false;
    }
    const std::string& s = j.get_ref<const std::string&>();
    // The match is exact and case-sensitive: "MiddleCenter" stops at the fifth entry,
    // "middlecenter" matches none.
    for (const auto& [name, value] : names) {
        if (s == name) {
            out = value;
            return true;
        }
    }
    return false;
}

} // namespace wb
