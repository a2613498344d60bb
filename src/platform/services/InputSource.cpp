#include "platform/services/InputSource.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace wb {

void InputSource::forgetAnswers() const {
    held_.fill(0);
    pressed_.fill(0);
    released_.fill(0);
    anyPressedKept_ = false;
    keptAxes_ = noAxesKept();
}

std::uint32_t InputName::indexOf(std::string_view name) {
    // A handful of names, read through handles that remember their number: a list suffices.
    static std::mutex lock;
    static std::vector<std::string> names;
    const std::lock_guard<std::mutex> held(lock);
    const auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) {
        return static_cast<std::uint32_t>(it - names.begin());
    }
    names.emplace_back(name);
    return static_cast<std::uint32_t>(names.size() - 1);
}

} // namespace wb
