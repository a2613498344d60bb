#include "engine/EngineServices.h"

#include "engine/gui/GuiBackend.h"
#include "engine/input/CombinedInput.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchScreen.h"
#include "engine/physics/PhysicsScene.h"

#include <cstdio>
#include <cstdlib>

namespace wb {

struct EngineServices::Rooms {
    ScriptedInput scripted;
    DeviceInput devices;
    TouchScreen touch;
    CombinedInput combined;
    PhysicsScene physics;
};

EngineServices::EngineServices(SceneManager& scenes, ObjectHooks& hooks)
    : EngineServices(std::make_unique<Rooms>(), scenes, hooks) {}

EngineServices::EngineServices(std::unique_ptr<Rooms> rooms, SceneManager& scenes,
                               ObjectHooks& hooks)
    : Runtime(clock_, rooms->combined), scenes_(scenes), hooks_(hooks), rooms_(std::move(rooms)),
      scripted_(&rooms_->scripted), devices_(&rooms_->devices), touch_(&rooms_->touch),
      combined_(&rooms_->combined), physics_(&rooms_->physics) {
    combined_->add(*scripted_);
    combined_->add(*devices_);
    combined_->add(*touch_);
    setOpenGround(physics_->openGround());
}

EngineServices::~EngineServices() = default;

bool EngineServices::guiEditingText() const {
    return gui_ != nullptr && gui_->editingText();
}

Gui& EngineServices::gui() {
    if (gui_ == nullptr) {
        std::fprintf(stderr, "wildbeast: a component drew GUI in a world without a GUI backend\n");
        std::abort();
    }
    return *gui_;
}

AdSdk& EngineServices::ads() {
    if (ads_ == nullptr) {
        std::fprintf(stderr, "wildbeast: a component used the ad SDK in a world without one\n");
        std::abort();
    }
    return *ads_;
}

} // namespace wb
