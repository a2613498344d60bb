#include "menu/InputNavigator.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/InputSource.h"
#include "platform/services/SceneManager.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiPointerEventData.h"
#include "platform/ui/UiSelectable.h"
#include "platform/ui/UiTextField.h"

namespace wb {

void InputNavigator::onStart() {
    UiEventSystem* found = UiEventSystem::current(runtime().scenes());
    system = found ? found->ref<UiEventSystem>() : Ref<UiEventSystem>();
}

void InputNavigator::onFrame() {
    _keyDown = false;
    const InputSource& in = runtime().input();
    // Quick pre-test: true whenever any navigation key went down.
    if (!in.anyPressed()) {
        return;
    }
    for (Key key : NavigationKeys) {
        if (in.keyPressed(key)) {
            _keyDown = true;
            break;
        }
    }
    if (!_keyDown) {
        return;
    }
    // Our choice: without an event system, without a current selection, or with a selection
    // that is not a selectable control, there is no step to take from, so the key does nothing
    // (in particular it does not jump to the first control).
    UiEventSystem* events = system.get();
    if (events == nullptr) {
        return;
    }
    SceneObject* current = events->currentSelected();
    UiSelectable* selectable = current ? current->getComponent<UiSelectable>() : nullptr;
    if (selectable == nullptr) {
        return;
    }
    if (UiSelectable* next = selectable->findSelectableOnDown()) {
        SceneObject& target = next->object();
        if (auto* field = target.getComponent<UiTextField>()) {
            UiPointerEventData click(*events);
            field->onPointerClick(click);
        }
        UiEventData data(*events);
        events->setSelected(&target, data);
    } else {
        UiEventData data(*events);
        events->setSelected(events->firstSelectedObject(), data);
    }
}

} // namespace wb
