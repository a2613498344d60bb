#pragma once
// Lands a creature's attacks on the hunt's targets. The creature's controller states name their
// hits at the moment the blow lands, with its reach (assets/animation/*.controller.json):
//
// - "hit": the nearest target not yet done in front of the creature (within `coneAngle` degrees
//   of its heading, seen from above) whose edge lies within the reach of the creature's
//   position;
// - "smash": every target not yet done whose edge lies within the reach all round (a slam, a
//   stomp).
//
// Targets more than `heightReach` above or below the creature are out of reach. A miss is a
// miss: nothing happens. The targets are those of the loaded scenes when the creature starts.

#include "hunt/HuntTarget.h"
#include "platform/components/AnimationHitReceiver.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneFields.h"

#include <vector>

namespace wb {

class AttackHits : public AnimationHitReceiver {
public:
    float coneAngle = 55.0f;
    float heightReach = 1.5f;

    void onStart() override;
    void onAnimationHit(std::string_view name, float reach) override;

    // Targets this creature's attacks have hit.
    int hits() const { return hits_; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<AttackHits>("AttackHits", field("coneAngle", &AttackHits::coneAngle),
                                   field("heightReach", &AttackHits::heightReach));
    }

private:
    std::vector<Ref<HuntTarget>> targets_;
    int hits_ = 0;
};

} // namespace wb
