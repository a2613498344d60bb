#pragma once
// A target to smash (a crate, a totem): `intact` is the object that shows it whole and stands in
// the way (its model and box collider), `broken` the pile of its pieces, inactive until a hit
// breaks it. A hit destroys the whole one, so it no longer collides, and drops the pieces from
// `dropHeight` to where they lie, with a crack.

#include "hunt/HuntTarget.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneFields.h"
#include "platform/math/Vector3.h"

namespace wb {

class BreakableTarget : public HuntTarget {
public:
    Ref<SceneObject> intact;
    Ref<SceneObject> broken;
    float radius = 0.7f;
    float dropHeight = 0.6f;
    float gravity = 20.0f;

    void onStart() override;
    void onFrame() override;

    bool done() const override { return broken_; }
    const char* stateName() const override { return broken_ ? "broken" : "standing"; }
    float hitRadius() const override { return radius; }
    bool takeHit() override;

    // The pieces are still falling.
    bool settling() const { return drop_ > 0; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<BreakableTarget>(
            "BreakableTarget", field("intact", &BreakableTarget::intact),
            field("broken", &BreakableTarget::broken), field("radius", &BreakableTarget::radius),
            field("dropHeight", &BreakableTarget::dropHeight),
            field("gravity", &BreakableTarget::gravity), needsField("intact"));
    }

private:
    Vector3 restPlace_; // the pieces' own place, where they come to lie
    float drop_ = 0;    // how far above it they still are
    float fallSpeed_ = 0;
    bool broken_ = false;
};

} // namespace wb
