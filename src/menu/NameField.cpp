#include "menu/NameField.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/UiTextField.h"

namespace wb {

void NameField::onStart() {
    field_ = object().getComponent<UiTextField>();
    saved_ = runtime().prefs().getString(preference);
    if (field_ != nullptr) {
        field_->text = saved_;
    }
}

void NameField::onFrame() {
    // A plain comparison on a steady frame; the store is written only when the text changed.
    if (field_ == nullptr || field_->text == saved_) {
        return;
    }
    saved_ = field_->text;
    runtime().prefs().setString(preference, saved_);
}

} // namespace wb
