#include "engine/EngineServices.h"

#include "engine/gui/GuiBackend.h"

#include <cstdio>
#include <cstdlib>

namespace wb {

EngineServices::EngineServices(SceneManager& scenes, ObjectHooks& hooks)
    : Runtime(clock_, combined_), scenes_(scenes), hooks_(hooks) {
    combined_.add(scripted_);
    combined_.add(devices_);
    combined_.add(touch_);
}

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
