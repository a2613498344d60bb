#include "engine/physics/CapsuleMover.h"

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/GroundPlane.h"
#include "platform/services/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wb {

namespace {

// Pushes a circle (the capsule seen from above) out of a box's footprint, along the shorter way.
void pushOutHorizontally(Vector3& p, float r, const Vector3& lo, const Vector3& hi) {
    float cx = std::clamp(p.x, lo.x, hi.x);
    float cz = std::clamp(p.z, lo.z, hi.z);
    float dx = p.x - cx;
    float dz = p.z - cz;
    float d2 = dx * dx + dz * dz;
    if (d2 >= r * r) {
        return;
    }
    if (d2 > 1e-12f) {
        float d = std::sqrt(d2);
        p.x = cx + dx / d * r;
        p.z = cz + dz / d * r;
        return;
    }
    // The centre is inside the footprint: leave by the nearest face.
    float left = p.x - lo.x + r, right = hi.x - p.x + r;
    float back = p.z - lo.z + r, front = hi.z - p.z + r;
    float best = std::min({left, right, back, front});
    if (best == left) {
        p.x -= left;
    } else if (best == right) {
        p.x += right;
    } else if (best == back) {
        p.z -= back;
    } else {
        p.z += front;
    }
}

} // namespace

void CapsuleMover::move(Vector3 d) {
    World& world = World::of(runtime());
    const Vector3 start = transform().position();
    Vector3 p = start;

    // Horizontal part first, against boxes whose height range overlaps the capsule's.
    p.x += d.x;
    p.z += d.z;
    for (const BoxCollider* box : world.boxColliders()) {
        if (!box->activeAndEnabled()) {
            continue;
        }
        Vector3 lo = box->min(), hi = box->max();
        if (p.y + skinWidth >= hi.y || p.y + height <= lo.y) {
            continue; // standing on it, or passing under it
        }
        pushOutHorizontally(p, radius, lo, hi);
    }

    // Then the vertical part, against the ground and the tops and bottoms of boxes.
    float support = -std::numeric_limits<float>::infinity();
    for (const GroundPlane* g : world.groundPlanes()) {
        if (g->activeAndEnabled() && g->height() <= start.y + skinWidth) {
            support = std::max(support, g->height());
        }
    }
    float ceiling = std::numeric_limits<float>::infinity();
    for (const BoxCollider* box : world.boxColliders()) {
        if (!box->activeAndEnabled()) {
            continue;
        }
        Vector3 lo = box->min(), hi = box->max();
        bool over = p.x > lo.x - radius && p.x < hi.x + radius && p.z > lo.z - radius &&
                    p.z < hi.z + radius;
        if (!over) {
            continue;
        }
        if (hi.y <= start.y + skinWidth) {
            support = std::max(support, hi.y);
        } else if (lo.y >= start.y + height) {
            ceiling = std::min(ceiling, lo.y - height);
        }
    }
    p.y += d.y;
    grounded_ = false;
    if (p.y <= support + skinWidth && d.y <= 0.0f) {
        p.y = std::max(p.y, support);
        grounded_ = true;
    }
    if (p.y > ceiling) {
        p.y = ceiling;
    }

    transform().setPosition(p);
    // The world's own clock: no virtual call per move.
    float dt = world.frameClock().frameTime();
    velocity_ = dt > 0.0f ? (p - start) / dt : Vector3::zero();
}

} // namespace wb
