#pragma once
// A loaded scene: its name and its objects in creation order (parents before children).

#include "platform/core/SceneObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace wb {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::vector<std::unique_ptr<SceneObject>>& objects() { return objects_; }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    // After a build: a list that has at least doubled since it was last fitted gives back the
    // room its growth left over (a crowd of thousands keeps 8 bytes each, not up to 16). Fitting
    // only past a doubling keeps builds that add a few objects each from copying the list.
    void fitAfterBuild() {
        if (objects_.size() >= 2 * fitted_ && objects_.capacity() > objects_.size() + 64) {
            objects_.shrink_to_fit();
            fitted_ = objects_.size();
        }
    }

private:
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::size_t fitted_ = 0; // the list's length when last fitted
};

} // namespace wb
