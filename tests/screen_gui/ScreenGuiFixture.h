#pragma once
// A world with the recording GUI and a screen of a chosen size and density, for the screen
// scaling controller and the loading indicator.

#include "engine/gui/RecordingGui.h"
#include "screen_gui/ScreenCtrl.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace wb::test {

inline constexpr float kTol = 1e-3f;

inline void expectRect(const Rect& actual, const Rect& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.width, expected.width, kTol) << what;
    EXPECT_NEAR(actual.height, expected.height, kTol) << what;
}

inline void expectPoint(Vector2 actual, Vector2 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
}

inline constexpr const char* kNoControllerWarning =
    "Could not locate an ScreenCtrl object. You have to have exactly one ScreenCtrl in the scene.";

class ScreenGuiWorld {
public:
    ScreenGuiWorld(int width, int height, float dpi) {
        tw.world.services().screenState().set(width, height, dpi);
        tw.world.services().setGui(&gui);
    }
    // A scene with one controller; `setup` may change its fields before its creation step.
    template <class F = void (*)(ScreenCtrl&)>
    ScreenCtrl& withController(F setup = [](ScreenCtrl&) {}) {
        ScreenCtrl* c = nullptr;
        tw.scene("Start", [&](World& w) {
            c = &w.createObject("ScreenCtrl").addComponent<ScreenCtrl>();
            setup(*c);
        });
        return *c;
    }

    TestWorld tw;
    RecordingGui gui{tw.world.services().screenState()};
};

} // namespace wb::test
