#pragma once
// A push button: a click calls its bindings in the order they were added.
//
// A binding is either a plain call, or an operation of a component named by scene data (the
// scene loader resolves "Component.Operation" to the target and an invoker). A binding whose
// target component is gone is skipped, so a button outliving its target cannot call into freed
// memory.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "platform/core/Ref.h"
#include "platform/ui/UiSelectable.h"

#include "platform/core/SceneFields.h"
#include <functional>
#include <string>
#include <vector>

namespace wb {

class UiButton : public UiSelectable {
public:
    // Heard at every click that reaches the bindings ("" for none).
    std::string clickSound = "sounds/click";

    struct Binding {
        // Empty for a plain call.
        Ref<Component> target;
        // The operation's name, for messages and tools ("ButtonNoNPA").
        std::string operation;
        std::function<void(Component&)> invoke;
        std::function<void()> call;
    };

    void addClickCall(std::function<void()> call);
    void addClickBinding(Ref<Component> target, std::string operation,
                         std::function<void(Component&)> invoke);
    void clearClickBindings() { bindings_.clear(); }
    const std::vector<Binding>& clickBindings() const { return bindings_; }

    // Clicks (the sound) and calls every binding when the button is interactive. A click from
    // inside one of its own bindings is ignored (it would repeat without end).
    void click();
    void onPointerClick(UiPointerEventData& data) override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<UiButton>("UiButton", field("selectOnDown", &UiButton::selectOnDown),
                                 field("interactable", &UiButton::interactable),
                                 clickList("onClick"));
    }

private:
    std::vector<Binding> bindings_;
    bool clicking_ = false;
};

} // namespace wb
