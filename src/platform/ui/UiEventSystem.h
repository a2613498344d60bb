#pragma once
// A scene's UI event system: it holds the currently selected object and the designated first
// selected one, and tells selectable controls when they gain or lose the selection.
//
// At start, when nothing is selected yet, the designated first-selected object is selected,
// so a menu opens with its first control ready.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEventData.h"

namespace wb {

class UiEventSystem : public Component {
public:
    // The object selected when the menu opens and when navigation wraps; set by scene data.
    Ref<SceneObject> firstSelected;

    void onStart() override;

    // The selected object while it lives, else nullptr.
    SceneObject* currentSelected() const { return current_.get(); }
    // The designated first-selected object while it lives, else nullptr.
    SceneObject* firstSelectedObject() const { return firstSelected.get(); }

    // Makes `object` (nullptr for none) the selection: the previous selection's control hears
    // onDeselected, then the new one's onSelected, each with `data`. Selecting the current
    // selection again does nothing. A selection asked for from inside a select or deselect
    // handler is refused with a warning, so handlers cannot ping-pong without end.
    void setSelected(SceneObject* object, UiEventData& data);
    void setSelected(SceneObject* object);
    bool selecting() const { return selecting_; }

private:
    Ref<SceneObject> current_;
    bool selecting_ = false;
};

} // namespace wb
