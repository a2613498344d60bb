#include "platform/core/Transform.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace wb {

Vector3 Transform::positionThroughParents() const {
    return parent_->localToWorld().multiplyPoint(localPosition_);
}

void Transform::setPositionThroughParents(Vector3 world) {
    localPosition_ = parent_->localToWorld().inverse().multiplyPoint(world);
}

Quaternion Transform::rotationThroughParents() const {
    return parent_->rotation() * localRotation_;
}

void Transform::setRotation(Quaternion world) {
    if (parent_ == nullptr) {
        localRotation_ = world;
        return;
    }
    Quaternion p = parent_->rotation();
    Quaternion inv{-p.x, -p.y, -p.z, p.w};
    localRotation_ = (inv * world).normalized();
}

Matrix4x4 Transform::localToWorld() const {
    Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale());
    return parent_ ? parent_->localToWorld() * local : local;
}

void Transform::lookAt(Vector3 target, Vector3 up) {
    Vector3 dir = target - position();
    // Too short to normalise is too short to aim: keep the orientation set before, rather than
    // turning to whatever a zero direction would make of it.
    if (dir.magnitude() <= Vector3::kMinDirectionLength) {
        return;
    }
    setRotation(Quaternion::lookRotation(dir, up));
}

void Transform::setParent(Transform* parent) {
    if (parent_ == parent) {
        return;
    }
    if (parent_ != nullptr) {
        auto& siblings = parent_->childList();
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    Transform* old = parent_;
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->childList().push_back(this);
    }
    // Moving under an inactive parent deactivates the object in the hierarchy (and moving out
    // of one activates it): its components hear of it as they would of setActive.
    const bool activityChanged = object().refreshActiveInHierarchy();
    // Layouts re-arrange when their children change.
    if (old != nullptr) {
        old->notifyChildrenChanged();
    }
    if (parent_ != nullptr) {
        parent_->notifyChildrenChanged();
    }
    // Children unlinked by a parent being freed tell nobody: the whole subtree goes together.
    const bool parentGoing = old != nullptr && old->object().isDestroyed();
    if (activityChanged && !object().isDestroyed() && !parentGoing) {
        object().runtime().hooks().activeChanged(object());
    }
}

void Transform::notifyChildrenChanged() {
    if (!object().isDestroyed()) {
        object().runtime().hooks().childrenChanged(*this);
    }
}

int Transform::siblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    auto& s = parent_->childList();
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& s = parent_->childList();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    parent_->notifyChildrenChanged();
}

} // namespace wb
