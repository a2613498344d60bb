#include "platform/services/InputSource.h"

#include <algorithm>

namespace wb {

void InputSource::forgetAnswers() const {
    held_.known.reset();
    pressed_.known.reset();
    released_.known.reset();
    anyPressedKept_ = false;
    std::fill(axisKept_.begin(), axisKept_.end(), false);
}

float InputSource::keepAxisAtNewPlace(const InputName& name, float value) const {
    if (!keeps_) {
        return value;
    }
    int at = name.placeIn(sourceId_);
    if (at < 0) {
        auto it = std::find(axisNames_.begin(), axisNames_.end(), name.name());
        at = static_cast<int>(it - axisNames_.begin());
        if (it == axisNames_.end()) {
            axisNames_.emplace_back(name.name());
            axisValues_.push_back(0.0f);
            axisKept_.push_back(false);
        }
        name.remember(sourceId_, at);
    }
    const auto i = static_cast<std::size_t>(at);
    axisValues_[i] = value;
    axisKept_[i] = true;
    return value;
}

} // namespace wb
