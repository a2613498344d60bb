#include "engine/physics/SightBlocker.h"

#include "engine/EngineServices.h"
#include "engine/physics/PhysicsScene.h"

namespace wb {

SightBlocker::~SightBlocker() {
    if (scene_ != nullptr) {
        scene_->remove(*this);
    }
}

void SightBlocker::onCreate() {
    scene_ = &EngineServices::of(runtime()).physics();
    scene_->add(*this);
}

} // namespace wb
