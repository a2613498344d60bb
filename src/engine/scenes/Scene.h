#pragma once
// A loaded scene: its name and its objects in creation order (parents before children).

#include "platform/core/SceneObject.h"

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

private:
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

} // namespace wb
