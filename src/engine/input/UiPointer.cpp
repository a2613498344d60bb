#include "engine/input/UiPointer.h"

#include "engine/World.h"
#include "engine/scenes/Scene.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiPointerEventData.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSelectable.h"

namespace wb {

UiSelectable* UiPointer::hit(Vector2 p) const {
    const Vector2 screen(static_cast<float>(world_.services().screen().width()),
                         static_cast<float>(world_.services().screen().height()));
    UiSelectable* found = nullptr;
    // Survivors first and the current scene last, so the current scene's controls lie on top.
    for (const auto& scene : world_.loadedScenes()) {
        for (const auto& o : scene->objects()) {
            if (o->isDestroyed() || !o->activeInHierarchy()) {
                continue;
            }
            auto* control = o->getComponent<UiSelectable>();
            auto* rect = o->getComponent<UiRect>();
            if (control == nullptr || rect == nullptr || !control->isInteractive()) {
                continue;
            }
            const Rect r = rect->screenRect(screen);
            // The right and bottom edges are excluded, so controls that share an edge don't both
            // match: x 100 with width 50 takes 100 but not 150. The loop runs on after a match
            // because later objects lie on top.
            if (p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height) {
                found = control;
            }
        }
    }
    return found;
}

void UiPointer::pointer(Finger::Phase phase, Vector2 p) {
    if (phase == Finger::Phase::Down) {
        UiSelectable* c = hit(p);
        pressed_ = c ? c->ref<UiSelectable>() : Ref<UiSelectable>();
        return;
    }
    if (phase != Finger::Phase::Up) {
        return;
    }
    UiSelectable* pressed = pressed_.get();
    // Cleared before the checks, so a press ends with its up whether or not it clicks.
    pressed_.reset();
    // Sliding off and back before lifting still clicks, since only the two ends are compared.
    if (pressed == nullptr || hit(p) != pressed) {
        return;
    }
    UiEventSystem* system = nullptr;
    world_.forEachObject([&](SceneObject& o) {
        auto* s = o.getComponent<UiEventSystem>();
        if (s != nullptr && s->activeAndEnabled()) {
            system = s;
            return false;
        }
        return true;
    });
    if (system == nullptr) {
        return; // no event system: the scene takes no clicks
    }
    // Selection comes before the click, so the handler runs with its control already selected.
    system->setSelected(&pressed->object());
    UiPointerEventData data(*system);
    data.button = 0;
    // Pointer space: origin bottom-left, y up.
    data.position = {p.x, static_cast<float>(world_.services().screen().height()) - p.y};
    pressed->onPointerClick(data);
}

} // namespace wb
