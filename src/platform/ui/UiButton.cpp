#include "platform/ui/UiButton.h"

#include "platform/core/Runtime.h"
#include "platform/services/Audio.h"

namespace wb {

void UiButton::addClickCall(std::function<void()> call) {
    Binding b;
    b.call = std::move(call);
    bindings_.push_back(std::move(b));
}

void UiButton::addClickBinding(Ref<Component> target, std::string operation,
                               std::function<void(Component&)> invoke) {
    Binding b;
    b.target = target;
    b.operation = std::move(operation);
    b.invoke = std::move(invoke);
    bindings_.push_back(std::move(b));
}

void UiButton::click() {
    if (clicking_ || !isInteractive()) {
        return;
    }
    // Set before the sound and the calls, so a click() made from inside a binding returns at the
    // guard above.
    clicking_ = true;
    if (!clickSound.empty()) {
        runtime().audio().playInterface(clickSound);
    }
    // By index and by copy: a binding may add or clear bindings of this button.
    const std::size_t n = bindings_.size();
    // Bindings added during the loop wait for the next click, as n is already fixed; if the first
    // of 3 clears the list, the loop ends at i = 1.
    for (std::size_t i = 0; i < n && i < bindings_.size(); ++i) {
        Binding b = bindings_[i];
        if (b.call) {
            b.call();
        } else if (b.invoke) {
            if (Component* target = b.target.get()) {
                b.invoke(*target);
            }
        }
    }
    clicking_ = false;
}

void UiButton::onPointerClick(UiPointerEventData& data) {
    if (data.button == 0) {
        click();
        data.use();
    }
}

} // namespace wb
