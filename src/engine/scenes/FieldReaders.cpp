#include "engine/scenes/FieldReaders.h"

#include <cfloat>
#include <climits>
#include <cstdint>

namespace wb {

namespace fieldvalue {

// The test is a pointer to one of Json's own is_... members, so one function serves several JSON
// kinds; the message quotes the offending value through dump.
std::string expect(const Json& v, bool (Json::*test)() const noexcept, const char* what) {
    return (v.*test)() ? std::string() : std::string("expected ") + what + ", not " + v.dump();
}

std::string checkFloat(const Json& v) {
    if (!v.is_number()) {
        return "expected a number, not " + v.dump();
    }
    const double d = v.get<double>();
    // The range is compared as double, before any narrowing to float. The negated form also turns
    // away NaN, for which both comparisons are false.
    if (!(d >= -static_cast<double>(FLT_MAX) && d <= static_cast<double>(FLT_MAX))) {
        return "the number " + v.dump() + " is out of range";
    }
    return "";
}

std::string checkInt(const Json& v) {
    // A number written with a fraction or exponent, such as 5.0, is stored as floating point and
    // is refused here even when its value is whole.
    if (!v.is_number_integer()) {
        return "expected a whole number, not " + v.dump();
    }
    // The parser stores non-negative integers as unsigned. Reading 18446744073709551615 as signed
    // would give -1 and pass, so each storage kind is compared in its own type.
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= INT_MAX
                          : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
    return fits ? std::string() : "the number " + v.dump() + " is out of range";
}

std::string checkPath(const Json& v, const char* key, const SceneCheck& scene) {
    if (!v.is_object() || !v.contains(key) || !v[key].is_string()) {
        return std::string("expected {\"") + key + "\": \"Path/To/Object\"}";
    }
    std::string path = v[key].get<std::string>();
    if (!scene.hasObject(path)) {
        return "no object \"" + path + "\" in this scene";
    }
    return "";
}

std::string checkVector(const Json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) {
        return "expected a list of " + std::to_string(n) + " numbers";
    }
    for (const Json& e : v) {
        if (!e.is_number()) {
            return "expected a list of " + std::to_string(n) + " numbers";
        }
        if (std::string error = checkFloat(e); !error.empty()) {
            return error;
        }
    }
    return "";
}

std::string checkColor(const Json& v) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        return "expected a colour [r, g, b] or [r, g, b, a], each 0 to 1";
    }
    for (const Json& e : v) {
        if (!e.is_number() || !(e.get<double>() >= 0.0 && e.get<double>() <= 1.0)) {
            return "expected a colour [r, g, b] or [r, g, b, a], each 0 to 1";
        }
    }
    return "";
}

LinearColor toColor(const Json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
            v.size() == 4 ? v[3].get<float>() : 1.0f};
}

Vector2 toVector2(const Json& v) {
    return {v[0].get<float>(), v[1].get<float>()};
}

Vector3 toVector3(const Json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::string checkKeys(const Json& v) {
    if (!v.is_array()) {
        return "expected a list of key names";
    }
    for (const Json& e : v) {
        if (!e.is_string() || !keyFromName(e.get<std::string>())) {
            return "unknown key " + e.dump();
        }
    }
    return "";
}

std::vector<Key> toKeys(const Json& v) {
    std::vector<Key> keys;
    for (const Json& e : v) {
        // The lookup result is dereferenced untested because checkKeys has already refused names
        // that keyFromName does not know.
        keys.push_back(*keyFromName(e.get<std::string>()));
    }
    return keys;
}

} // namespace fieldvalue
} // namespace wb
