#pragma once
// Field value readers, one per C++ field type. Scene files write plain JSON values, and
// {"object": "Path"}, {"component": "Path"} or {"asset": "path"} for references.

#include "engine/scenes/SceneCheck.h"
#include "engine/scenes/SceneJson.h"
#include "platform/core/Ref.h"
#include "platform/math/LinearColor.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/services/Key.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace wb {

namespace fieldvalue {
std::string expect(const Json& v, bool (Json::*test)() const noexcept, const char* what);
std::string checkPath(const Json& v, const char* key, const SceneCheck& scene);
// A number that a float holds (JSON allows 1e300; converting it would be undefined).
std::string checkFloat(const Json& v);
// A whole number that an int holds.
std::string checkInt(const Json& v);

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsAsset : std::false_type {};
template <class T> struct IsAsset<std::shared_ptr<const T>> : std::true_type { using Target = T; };

Vector2 toVector2(const Json& v);
Vector3 toVector3(const Json& v);
std::string checkVector(const Json& v, std::size_t n);
// A colour is [r, g, b] or [r, g, b, a], each 0..1 (alpha 1 when left out).
std::string checkColor(const Json& v);
LinearColor toColor(const Json& v);
std::string checkKeys(const Json& v);
std::vector<Key> toKeys(const Json& v);

} // namespace fieldvalue

} // namespace wb
