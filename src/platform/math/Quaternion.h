#pragma once
// A unit quaternion for rotations in the world frame.
//
// Euler angles are in degrees and applied roll (Z) first, then pitch (X), then yaw (Y), each
// about the parent's axes. A positive yaw turns the forward axis to the right (towards +X), a
// positive pitch tilts it down (towards -Y), a positive roll turns +X towards +Y.

#include "platform/math/Vector3.h"

namespace wb {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    // Rotation by `degrees` about a unit axis.
    static Quaternion angleAxis(float degrees, Vector3 axis);
    // Rotation from Euler angles in degrees, in the order Z, X, Y described above.
    static Quaternion euler(Vector3 degrees);
    static Quaternion euler(float x, float y, float z) { return euler({x, y, z}); }
    // Rotation whose forward (+Z) axis points along `forward`, with its up axis leaning to `up`.
    // Returns identity when `forward` is zero.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());

    // The Euler angles of this rotation, each normalised to [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
};

// Normalises an angle in degrees to [0, 360).
float normalizeDegrees(float degrees);

} // namespace wb
