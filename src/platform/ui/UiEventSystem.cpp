#include "platform/ui/UiEventSystem.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/InputSource.h"
#include "platform/services/Log.h"
#include "platform/services/SceneManager.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSelectable.h"

#include <string>

namespace wb {

void UiEventSystem::onEnabled() {
    // Main thread only, like every moment of a component.
    static std::uint64_t enablings = 0;
    // The first number given is 1, so 0 means not yet enabled. Enabling a system again gives it a
    // new highest number, which puts it ahead of the others.
    enabledOrder_ = ++enablings;
}

UiEventSystem* UiEventSystem::current(SceneManager& scenes) {
    UiEventSystem* latest = nullptr;
    scenes.forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy()) {
            if (auto* system = o.getComponent<UiEventSystem>();
                system != nullptr && system->activeAndEnabled() &&
                (latest == nullptr || system->enabledOrder_ > latest->enabledOrder_)) {
                latest = system;
            }
        }
        return true;
    });
    return latest;
}

void UiEventSystem::onStart() {
    // A selection made before the start is kept.
    if (currentSelected() == nullptr && firstSelectedObject() != nullptr) {
        setSelected(firstSelectedObject());
    }
}

void UiEventSystem::onFrame() {
    const InputSource& in = runtime().input();
    if (!in.anyPressed() || !(in.keyPressed(Key::Enter) || in.keyPressed(Key::NumpadEnter) ||
                              in.keyPressed(Key::Space))) {
        return;
    }
    // Enter or Space typed into a text field of the immediate-mode GUI (the start screen's
    // country code) are the field's.
    if (runtime().guiEditingText()) {
        return;
    }
    // Only the event system the player is using: the current one.
    SceneObject* selected = currentSelected();
    auto* button = selected != nullptr ? selected->getComponent<UiButton>() : nullptr;
    if (button == nullptr || !selected->activeInHierarchy() || !button->isInteractive() ||
        current(runtime().scenes()) != this) {
        return;
    }
    button->click();
}

void UiEventSystem::setSelected(SceneObject* object) {
    UiEventData data(*this);
    setSelected(object, data);
}

void UiEventSystem::setSelected(SceneObject* object, UiEventData& data) {
    if (selecting_) {
        runtime().log().warning("UiEventSystem: selection of \"" +
                                std::string(object ? object->name() : "(none)") +
                                "\" refused: asked for while a selection is being made");
        return;
    }
    // A selected object that is gone reads as nullptr here, so its control hears no onDeselected.
    SceneObject* previous = currentSelected();
    if (previous == object) {
        return;
    }
    selecting_ = true;
    if (previous != nullptr) {
        if (auto* s = previous->getComponent<UiSelectable>()) {
            // The flag changes before the handler runs, so isSelected() is already false inside
            // onDeselected, while currentSelected() still gives the old object.
            s->selected_ = false;
            s->onDeselected(data);
        }
    }
    // Assigned between the two handlers, so onSelected sees the new object as the current
    // selection.
    current_ = object ? object->ref() : Ref<SceneObject>();
    if (object != nullptr) {
        if (auto* s = object->getComponent<UiSelectable>()) {
            s->selected_ = true;
            s->onSelected(data);
        }
    }
    selecting_ = false;
}

} // namespace wb
