#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wb {

namespace {

// Where a ray from `o` along `d` enters the box [lo, hi], when it does at or after its start
// and before `limit`; a ray that starts inside the box does not count (a target against a wall
// looks out of it, not through it).
bool entersBox(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi, float limit, float& at) {
    float enter = 0.0f, leave = limit;
    const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
    const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        inside = inside && origin[i] > low[i] && origin[i] < high[i];
        if (std::fabs(dir[i]) < 1e-8f) {
            if (origin[i] < low[i] || origin[i] > high[i]) {
                return false;
            }
            continue;
        }
        float t0 = (low[i] - origin[i]) / dir[i], t1 = (high[i] - origin[i]) / dir[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    if (inside) {
        return false;
    }
    at = enter;
    return true;
}

} // namespace

void PhysicsScene::remove(BoxCollider& box) {
    boxes_.erase(std::remove(boxes_.begin(), boxes_.end(), &box), boxes_.end());
}

void PhysicsScene::remove(GroundPlane& ground) {
    grounds_.erase(std::remove(grounds_.begin(), grounds_.end(), &ground), grounds_.end());
}

float PhysicsScene::freeReach(Vector3 from, Vector3 direction, float length,
                              float clearance) const {
    float free = length;
    const Vector3 grow{clearance, clearance, clearance};
    // The swept sphere's bounds: a level's many boxes are mostly nowhere near it, and a few
    // comparisons pass them by before the ray test.
    const Vector3 to = from + direction * length;
    const Vector3 sweptMin =
        Vector3{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)} - grow;
    const Vector3 sweptMax =
        Vector3{std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)} + grow;
    for (const BoxCollider* box : boxes_) {
        const Vector3 lo = box->min(), hi = box->max();
        if (lo.x > sweptMax.x || hi.x < sweptMin.x || lo.z > sweptMax.z || hi.z < sweptMin.z ||
            lo.y > sweptMax.y || hi.y < sweptMin.y || !box->activeAndEnabled()) {
            continue;
        }
        float at = 0.0f;
        if (entersBox(from, direction, lo - grow, hi + grow, free, at)) {
            free = std::min(free, at);
        }
    }
    return free;
}

} // namespace wb
