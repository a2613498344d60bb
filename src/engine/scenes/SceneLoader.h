#pragma once
// Loads scenes from JSON files ("assets/scenes/Start.json"). A file is read and checked whole
// before anything is built: an unknown class, field, operation, object or asset fails the load
// with one message naming the file, the object and the field, and leaves no half-built scene.
//
// File shape:
//   {"objects": [{"name": "Wolf", "active": true, "position": [0, 0, 0], "rotation": [0, 0, 0],
//                 "scale": [1, 1, 1], "keepAcrossLoads": false,
//                 "components": [{"type": "Wolf_ctrl", "enabled": true, "fields": {"speed": 6}}],
//                 "children": [ ...objects... ]}]}
// Field values are plain JSON, or {"object": "Path"}, {"component": "Path"}, {"asset": "path"}.

#include "engine/World.h"
#include "engine/scenes/ComponentRegistry.h"

#include <filesystem>
#include <string>

namespace wb {

class SceneLoader {
public:
    SceneLoader(std::filesystem::path sceneDir, const ComponentRegistry& registry,
                ResourceStore& resources)
        : dir_(std::move(sceneDir)), registry_(registry), resources_(resources) {}

    // The plan that builds scene `name`, or an empty plan and `error`.
    World::ScenePlan prepare(std::string_view name, std::string& error) const;
    // The same from a JSON text; `file` names it in messages.
    World::ScenePlan prepareText(const std::string& text, const std::string& file,
                                 std::string& error) const;
    World::SceneSource source() const {
        return [this](std::string_view name, std::string& error) { return prepare(name, error); };
    }

private:
    std::filesystem::path dir_;
    const ComponentRegistry& registry_;
    ResourceStore& resources_;
};

} // namespace wb
