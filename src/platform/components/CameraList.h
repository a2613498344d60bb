#pragma once
// The cameras of a world, in the order they were made: what the picture and billboards ask for
// the main camera. A camera joins in its creation step and leaves when it is destroyed.

#include <algorithm>
#include <vector>

namespace wb {

class Camera;

class CameraList {
public:
    void add(Camera& camera) { cameras_.push_back(&camera); }
    void remove(Camera& camera) {
        cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
    }
    // The first camera marked main that is active and enabled, or nullptr. Cameras are few:
    // no scene search per billboard.
    Camera* main() const;
    const std::vector<Camera*>& all() const { return cameras_; }

private:
    std::vector<Camera*> cameras_;
};

} // namespace wb
