#include "round/PanelGui.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/GuiScale.h"
#include "platform/services/InputSource.h"
#include "platform/services/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wb {

void PanelScale::find(Component& from) {
    owner_.reset();
    scale_ = nullptr;
    from.runtime().scenes().forEachObject([this](SceneObject& o) {
        for (Component& c : o.components()) {
            if (const auto* s = dynamic_cast<const GuiScale*>(&c); s != nullptr) {
                owner_ = c.ref<Component>();
                scale_ = s;
                return false;
            }
        }
        return true;
    });
}

float PanelScale::factor() const {
    return owner_.alive() ? scale_->ScaleFactor() : 1.0f;
}

std::string_view clockText(char* out, float seconds) {
    const long whole = std::lround(std::ceil(std::max(0.0f, seconds) - 1e-4f));
    const int n = std::snprintf(out, 16, "%ld:%02ld", whole / 60, whole % 60);
    return {out, n > 0 ? static_cast<std::size_t>(n) : 0};
}

int PanelButtons::fromKeys(const InputSource& input) {
    if (count_ <= 0 || !input.anyPressed()) {
        return kNone;
    }
    if (input.keyPressed(Key::Tab) || input.keyPressed(Key::ArrowDown)) {
        selected_ = (selected_ + 1) % count_;
    } else if (input.keyPressed(Key::ArrowUp)) {
        selected_ = (selected_ + count_ - 1) % count_;
    }
    if (input.keyPressed(Key::Enter) || input.keyPressed(Key::NumpadEnter) ||
        input.keyPressed(Key::Space)) {
        return selected_;
    }
    return kNone;
}

bool PanelButtons::draw(Gui& gui, int index, const Rect& rect, std::string_view text,
                        const GuiStyle& style, const GuiStyle& selectedStyle) const {
    return gui.button(rect, text, index == selected_ ? &selectedStyle : &style);
}

void PanelButtons::styles(float scale, GuiStyle& plain, GuiStyle& selected) {
    plain.fontSize = static_cast<int>(std::lround(21 * scale));
    plain.alignment = TextAlignment::MiddleCenter;
    plain.backgroundColor = {0.25f, 0.3f, 0.38f, 1.0f};
    selected = plain;
    selected.backgroundColor = {0.95f, 0.62f, 0.2f, 1.0f};
    selected.textColor = {0.08f, 0.06f, 0.04f, 1.0f};
}

} // namespace wb
