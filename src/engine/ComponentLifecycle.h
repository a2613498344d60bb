#pragma once
// The engine's access to a component's lifecycle flags, which game code cannot touch.

#include "platform/core/Component.h"

namespace wb {

class ComponentLifecycle {
public:
    static bool created(const Component& c) { return c.created_; }
    static void markCreated(Component& c) { c.created_ = true; }
    static void markStarted(Component& c) { c.started_ = true; }
    static bool enabledDelivered(const Component& c) { return c.enabledCalled_; }
    static void setEnabledDelivered(Component& c, bool v) { c.enabledCalled_ = v; }
    // The class was seen to have no per-frame step (or no GUI step).
    static bool noFrameStep(const Component& c) { return c.noFrameStep_; }
    static bool noGuiStep(const Component& c) { return c.noGuiStep_; }
    // The class takes its per-frame step while the game is paused.
    static bool stepsWhilePaused(const Component& c) { return c.stepsWhilePaused_; }
};

} // namespace wb
