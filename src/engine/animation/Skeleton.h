#pragma once
// A model's joint hierarchy in the game's frame: each joint's rest transform relative to its
// parent and its inverse bind matrix (model space to the joint's space at bind time). Joints are
// in the order of the model's skin, which is the order of the vertices' joint indices; `order`
// lists them parents first, so a pose is composed in one pass.

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace wb {

// A joint's transform relative to its parent: translate * rotate * scale.
struct JointPose {
    Vector3 translation;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};

struct Joint {
    std::string name;
    int parent = -1; // index into the skeleton's joints, or -1 for a root
    JointPose rest;
    Matrix4x4 inverseBind;
};

struct Skeleton {
    std::vector<Joint> joints;
    std::vector<int> order; // every joint once, each after its parent

    bool empty() const { return joints.empty(); }
    // The index of the joint named `name`, or -1.
    int find(std::string_view name) const {
        for (std::size_t i = 0; i < joints.size(); ++i) {
            if (joints[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

} // namespace wb
