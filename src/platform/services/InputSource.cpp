#include "platform/services/InputSource.h"

#include <algorithm>
#include <limits>

namespace wb {

void InputSource::forgetAnswers() const {
    held_.fill(0);
    pressed_.fill(0);
    released_.fill(0);
    anyPressedKept_ = false;
    std::fill(axisValues_.begin(), axisValues_.end(), std::numeric_limits<float>::quiet_NaN());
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
            axisValues_.push_back(std::numeric_limits<float>::quiet_NaN());
        }
        name.remember(sourceId_, at);
    }
    const auto i = static_cast<std::size_t>(at);
    axisValues_[i] = value;
    return value;
}

} // namespace wb
