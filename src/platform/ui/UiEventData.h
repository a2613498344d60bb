#pragma once
// The record handed along with a UI event: which event system it belongs to, and whether a
// handler has used it up.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

namespace wb {

class UiEventSystem;

class UiEventData {
public:
    explicit UiEventData(UiEventSystem& system) : system_(&system) {}
    virtual ~UiEventData() = default;

    UiEventSystem& system() const { return *system_; }
    bool used() const { return used_; }
    void use() { used_ = true; }

private:
    UiEventSystem* system_;
    bool used_ = false;
};

} // namespace wb
