#pragma once
// A scene's UI event system: it holds the currently selected object and the designated first
// selected one, and tells selectable controls when they gain or lose the selection.
//
// At start, when nothing is selected yet, the designated first-selected object is selected,
// so a menu opens with its first control ready. Enter and Space (a pad's start and south
// buttons give them) press the selected button, as a click or a tap on it does, except while
// they are typed into a text field of the immediate-mode GUI.
//
// The current event system of the loaded scenes is the one enabled most recently among those
// that are active and enabled; a disabled one, or one on an inactive object, is never current.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEventData.h"

#include "platform/core/SceneFields.h"
#include <cstdint>

namespace wb {

class SceneManager;

class UiEventSystem : public Component {
public:
    // The object selected when the menu opens and when navigation wraps; set by scene data.
    Ref<SceneObject> firstSelected;

    void onEnabled() override;
    void onStart() override;
    void onFrame() override;

    // The current event system of the loaded scenes, or nullptr when none is active and enabled.
    static UiEventSystem* current(SceneManager& scenes);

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

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<UiEventSystem>("UiEventSystem",
                                      field("firstSelected", &UiEventSystem::firstSelected));
    }

private:
    Ref<SceneObject> current_;
    bool selecting_ = false;
    // When this one was last enabled, in the order of all enablings of the process.
    std::uint64_t enabledOrder_ = 0;
};

} // namespace wb
