#pragma once
// The static colliders of a world and the queries that movers make against them. Boxes and
// grounds join in their creation step and leave when they are destroyed, so the lists keep the
// order in which they were made; a disabled or inactive one stays listed and is skipped.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/GroundPlane.h"
#include "engine/physics/RampCollider.h"
#include "platform/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace wb {

// An upright capsule whose bottom sits at a position.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
    // Resting contact within this distance counts as touching the ground.
    float skinWidth = 0.01f;
};

// Where a move ended, as separate floats: a Vector3 assembled in memory one field at a time and
// read back whole stalls the processor on every move.
struct CapsuleMove {
    float x, y, z;
    bool grounded;
};

class PhysicsScene {
public:
    void add(BoxCollider& box) { boxes_.push_back(&box); }
    void remove(BoxCollider& box);
    void add(GroundPlane& ground) { grounds_.push_back(&ground); }
    void remove(GroundPlane& ground);

    const std::vector<BoxCollider*>& boxes() const { return boxes_; }
    const std::vector<GroundPlane*>& grounds() const { return grounds_; }

    // Where a capsule at `start` ends when it moves by `displacement`: the horizontal part first,
    // sliding along the boxes whose height range it overlaps and walking onto ramps within a
    // step of its feet, then the vertical part, stopping on the highest ground, box top or
    // slope below it and under the lowest box above it. Grounded when it rests on a support and
    // was not moving up; one that `wasGrounded` keeps to a slope going down. Inline: every mover
    // asks every frame.
    CapsuleMove moveCapsule(const CapsuleShape& shape, Vector3 start, Vector3 displacement,
                            bool wasGrounded) const;

    // How far the line from `from` along the unit `direction` runs, at most `length`, before it
    // comes within `clearance` of an active box (each box grown by it on every side). A line
    // that starts inside a grown box looks out of it, not through it.
    float freeReach(Vector3 from, Vector3 direction, float length, float clearance) const;

private:
    std::vector<BoxCollider*> boxes_;
    std::vector<GroundPlane*> grounds_;
};

namespace physics_detail {

// Rounding room on a slope, so that a step that climbs exactly the slope still lands on it.
constexpr float kSlopeSlack = 1e-4f;

// Pushes a circle (the capsule seen from above) out of a box's footprint, along the shorter way.
// The coordinates are separate floats, not a Vector3 written one field at a time: a half-written
// vector read back whole stalls the processor on every move.
inline void pushOutHorizontally(float& px, float& pz, float r, const Vector3& lo,
                                const Vector3& hi) {
    float cx = std::clamp(px, lo.x, hi.x);
    float cz = std::clamp(pz, lo.z, hi.z);
    float dx = px - cx;
    float dz = pz - cz;
    float d2 = dx * dx + dz * dz;
    if (d2 >= r * r) {
        return;
    }
    if (d2 > 1e-12f) {
        float d = std::sqrt(d2);
        px = cx + dx / d * r;
        pz = cz + dz / d * r;
        return;
    }
    // The centre is inside the footprint: leave by the nearest face.
    float left = px - lo.x + r, right = hi.x - px + r;
    float back = pz - lo.z + r, front = hi.z - pz + r;
    float best = std::min({left, right, back, front});
    if (best == left) {
        px -= left;
    } else if (best == right) {
        px += right;
    } else if (best == back) {
        pz -= back;
    } else {
        pz += front;
    }
}

} // namespace physics_detail

inline CapsuleMove PhysicsScene::moveCapsule(const CapsuleShape& shape, Vector3 start, Vector3 d,
                                             bool wasGrounded) const {
    using physics_detail::kSlopeSlack;
    const float radius = shape.radius;
    const float height = shape.height;
    const float skinWidth = shape.skinWidth;

    // Horizontal part first, against boxes whose height range overlaps the capsule's.
    float px = start.x + d.x;
    float py = start.y;
    float pz = start.z + d.z;
    // How far up a slope this move may carry the feet: what the travel climbs on it.
    const float travel = std::sqrt(d.x * d.x + d.z * d.z);
    for (const BoxCollider* box : boxes_) {
        if (!box->activeAndEnabled()) {
            continue;
        }
        Vector3 lo = box->min(), hi = box->max();
        if (const RampCollider* ramp = box->ramp()) {
            // Where the slope under the new place is within a step of the feet, the mover walks
            // onto it; elsewhere (a side or the high end) the ramp stops it as a box does.
            const float climb = skinWidth + ramp->slope() * travel + kSlopeSlack;
            if (py + climb >= ramp->surfaceAt(px, pz) || py + height <= lo.y) {
                continue;
            }
        } else if (py + skinWidth >= hi.y || py + height <= lo.y) {
            continue; // standing on it, or passing under it
        }
        physics_detail::pushOutHorizontally(px, pz, radius, lo, hi);
    }

    // Then the vertical part, against the ground and the tops and bottoms of boxes.
    float support = -std::numeric_limits<float>::infinity();
    for (const GroundPlane* g : grounds_) {
        if (g->activeAndEnabled() && g->height() <= start.y + skinWidth) {
            support = std::max(support, g->height());
        }
    }
    float followDown = 0.0f; // how far below the feet the support may lie and still hold them
    float ceiling = std::numeric_limits<float>::infinity();
    for (const BoxCollider* box : boxes_) {
        if (!box->activeAndEnabled()) {
            continue;
        }
        Vector3 lo = box->min(), hi = box->max();
        bool over =
            px > lo.x - radius && px < hi.x + radius && pz > lo.z - radius && pz < hi.z + radius;
        if (!over) {
            continue;
        }
        if (const RampCollider* ramp = box->ramp()) {
            const float slope = ramp->slope();
            const float top = ramp->surfaceAt(px, pz);
            if (top <= start.y + skinWidth + slope * travel + kSlopeSlack) {
                if (top >= support) {
                    support = top;
                    // Walking down the slope the ground falls away by up to this much.
                    followDown = slope * travel + kSlopeSlack;
                }
            } else if (lo.y >= start.y + height) {
                ceiling = std::min(ceiling, lo.y - height);
            }
            continue;
        }
        if (hi.y <= start.y + skinWidth) {
            if (hi.y > support) {
                followDown = 0.0f;
            }
            support = std::max(support, hi.y);
        } else if (lo.y >= start.y + height) {
            ceiling = std::min(ceiling, lo.y - height);
        }
    }
    py += d.y;
    bool grounded = false;
    if (py <= support + skinWidth && d.y <= 0.0f) {
        py = std::max(py, support);
        grounded = true;
    } else if (wasGrounded && d.y <= 0.0f && py <= support + skinWidth + followDown) {
        // A mover that stood on a slope keeps to it going down, rather than leaving it at
        // every step and falling back onto it.
        py = support;
        grounded = true;
    }
    if (py > ceiling) {
        py = ceiling;
    }
    return {px, py, pz, grounded};
}

} // namespace wb
