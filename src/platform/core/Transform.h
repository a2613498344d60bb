#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/memory/SmallBlockPool.h"

#include <memory>
#include <vector>

namespace wb {

class SceneObject;

// The first part of its scene object, which it finds without a pointer of its own.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Defined at the end of SceneObject.h, where SceneObject is complete.
    SceneObject& object() const;

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q) { localRotation_ = q; }
    // The scale and the children lie in the object's seldom-read part (see SceneObject); these
    // are defined at the end of SceneObject.h.
    Vector3 localScale() const;
    void setLocalScale(Vector3 s);

    // Local Euler angles in degrees, each read back in [0, 360).
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::euler(degrees); }

    // World-space position and rotation (through every parent). Roots answer inline: most
    // objects that move every frame have no parent.
    Vector3 position() const { return parent_ ? positionThroughParents() : localPosition_; }
    void setPosition(Vector3 world) {
        if (parent_ == nullptr) {
            localPosition_ = world;
        } else {
            setPositionThroughParents(world);
        }
    }
    Quaternion rotation() const { return parent_ ? rotationThroughParents() : localRotation_; }
    void setRotation(Quaternion world);
    Vector3 forward() const { return rotation().forwardAxis(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Matrix4x4 localToWorld() const;

    // Rotates by Euler angles (degrees) about the object's own axes. A turn about the vertical
    // alone (the common case: creatures steering) skips the general Euler composition.
    void rotate(Vector3 degrees) {
        if (degrees.x == 0.0f && degrees.z == 0.0f) {
            localRotation_ = localRotation_.turnedAboutY(degrees.y);
        } else {
            localRotation_ = localRotation_ * Quaternion::euler(degrees);
        }
    }
    // Turns the forward axis towards `target` (world space) with `up` as the hint; when the
    // target is closer than Vector3::kMinDirectionLength, the rotation stays as it is.
    void lookAt(Vector3 target, Vector3 up = Vector3::up());

    // A root's answer without reading the pool's table: most objects that move have no parent.
    Transform* parent() const { return parent_ ? parent_.get() : nullptr; }
    // Keeps the local values: the child moves with its new parent.
    void setParent(Transform* parent);
    const std::vector<Transform*>& children() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);

private:
    friend class SceneObject;
    Transform() = default;
    Vector3 positionThroughParents() const;
    void setPositionThroughParents(Vector3 world);
    Quaternion rotationThroughParents() const;
    void notifyChildrenChanged();
    // Most objects have no children: the list is made with the first.
    std::vector<Transform*>& childList();
    static inline const std::vector<Transform*> kNoChildren;
    // Only what a frame reads of every moving object: the parent (named in 32 bits, as objects
    // lie in the pool), the position and the rotation, in 32 bytes.
    BlockPtr<Transform> parent_;
    Vector3 localPosition_;
    Quaternion localRotation_;
};

} // namespace wb
