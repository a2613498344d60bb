#include "hunt/AttackHits.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rounding.h"
#include "platform/services/SceneManager.h"

#include <cmath>

namespace wb {

void AttackHits::onStart() {
    targets_.clear();
    runtime().scenes().forEachObject([this](SceneObject& o) {
        if (auto* target = o.getComponent<HuntTarget>()) {
            targets_.push_back(target->ref<HuntTarget>());
        }
        return true;
    });
}

void AttackHits::onAnimationHit(std::string_view name, float reach) {
    const bool allRound = name == "smash";
    const Vector3 from = transform().position();
    Vector3 ahead = transform().forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    const float cosCone = std::cos(coneAngle * kDegToRad);

    HuntTarget* nearest = nullptr;
    float nearestGap = 0;
    for (const Ref<HuntTarget>& ref : targets_) {
        HuntTarget* target = ref.get();
        if (target == nullptr || target->done() || !target->enabled() ||
            !target->object().activeInHierarchy()) {
            continue;
        }
        Vector3 to = target->transform().position() - from;
        if (std::fabs(to.y) > heightReach) {
            continue;
        }
        to.y = 0;
        const float distance = to.magnitude();
        const float gap = distance - target->hitRadius();
        if (gap > reach) {
            continue;
        }
        if (allRound) {
            hits_ += target->takeHit() ? 1 : 0;
            continue;
        }
        // In front: the target's centre within the cone, or the creature inside its edge.
        const bool inFront =
            distance <= target->hitRadius() || dot(to, ahead) >= cosCone * distance;
        if (inFront && (nearest == nullptr || gap < nearestGap)) {
            nearest = target;
            nearestGap = gap;
        }
    }
    if (nearest != nullptr && nearest->takeHit()) {
        ++hits_;
    }
}

} // namespace wb
