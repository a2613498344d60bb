#include "platform/components/AnimationParameter.h"

#include <functional>
#include <mutex>
#include <set>

namespace wb {

const std::string* AnimationParameter::entryFor(std::string_view name) {
    // Never destroyed: machines of static lifetime may still name their parameters at exit.
    // Parameter names come from code and scene data, so the list stays small.
    struct Names {
        std::mutex mutex;
        std::set<std::string, std::less<>> entries;
    };
    static Names* names = new Names;
    std::lock_guard lock(names->mutex);
    auto it = names->entries.find(name);
    if (it == names->entries.end()) {
        it = names->entries.emplace(name).first;
    }
    return &*it;
}

} // namespace wb
