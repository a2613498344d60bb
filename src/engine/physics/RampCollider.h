#pragma once
// A static ramp: an axis-aligned box whose top slopes from its bottom at one side to its full
// height at the opposite side. A mover walks up and down its slope from the low side, and the
// other three sides stop it as a box's do where the top is above its feet. Occluder casts see
// it as its box.

#include "engine/physics/BoxCollider.h"

#include "platform/core/SceneFields.h"
#include <algorithm>

namespace wb {

// The side where the ramp reaches its full height.
enum class RampRise { PlusX, MinusX, PlusZ, MinusZ };

class RampCollider : public BoxCollider {
public:
    RampRise rise = RampRise::PlusZ;

    RampCollider() { ramp_ = this; }

    // Height of the slope at (x, z), taken at the nearest point of the footprint.
    float surfaceAt(float x, float z) const {
        const Vector3 lo = min(), hi = max();
        float t = 0.0f;
        switch (rise) {
        case RampRise::PlusX:
            t = (x - lo.x) / size.x;
            break;
        case RampRise::MinusX:
            t = (hi.x - x) / size.x;
            break;
        case RampRise::PlusZ:
            t = (z - lo.z) / size.z;
            break;
        case RampRise::MinusZ:
            t = (hi.z - z) / size.z;
            break;
        }
        return lo.y + size.y * std::clamp(t, 0.0f, 1.0f);
    }
    // Height gained per unit of horizontal travel up the slope.
    float slope() const {
        const float run = rise == RampRise::PlusX || rise == RampRise::MinusX ? size.x : size.z;
        return run > 0.0f ? size.y / run : 0.0f;
    }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<RampCollider>("RampCollider", field("size", &RampCollider::size),
                                     field("center", &RampCollider::center),
                                     field("rises", &RampCollider::rise));
    }
};

} // namespace wb
