#include "app/Trace.h"

#include "platform/components/AnimationStateMachine.h"

#include <nlohmann/json.hpp>

namespace wb {

bool Trace::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

Trace::~Trace() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

std::string Trace::line(World& world) {
    nlohmann::ordered_json j;
    j["frame"] = world.clock().frameCount();
    j["time"] = world.clock().gameTime();
    j["scene"] = world.currentName();
    auto& objects = j["objects"] = nlohmann::ordered_json::array();
    world.forEachObject([&](SceneObject& o) {
        if (o.transform().parent() != nullptr) {
            return true;
        }
        Vector3 p = o.transform().position();
        Vector3 e = o.transform().localEulerAngles();
        nlohmann::ordered_json entry;
        entry["name"] = o.name();
        entry["position"] = {p.x, p.y, p.z};
        entry["euler"] = {e.x, e.y, e.z};
        if (auto* anim = o.getComponent<AnimationStateMachine>()) {
            auto& params = entry["params"] = nlohmann::ordered_json::object();
            for (auto& [name, value] : anim->parameters()) {
                params[name] = value;
            }
        }
        objects.push_back(std::move(entry));
        return true;
    });
    return j.dump();
}

void Trace::write(World& world) {
    if (file_ == nullptr) {
        return;
    }
    std::string text = line(world);
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
}

} // namespace wb
