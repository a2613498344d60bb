#pragma once
// A unit quaternion for rotations in the world frame.
//
// Euler angles are in degrees and applied roll (Z) first, then pitch (X), then yaw (Y), each
// about the parent's axes. A positive yaw turns the forward axis to the right (towards +X), a
// positive pitch tilts it down (towards -Y), a positive roll turns +X towards +Y.

#include "platform/math/Vector3.h"

namespace wb {

// An angle about Y in degrees with the sine and cosine of its half.
struct QuaternionTurn {
    float degrees = 0.0f;
    float s = 0.0f;
    float c = 1.0f;
};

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
    // This rotation followed by a turn of `degrees` about its own Y axis: the same value as
    // `*this * euler(0, degrees, 0)`, without the two identity factors. The sine and cosine
    // of the last angle are kept, as many objects often turn by the same angle in a frame.
    Quaternion turnedAboutY(float degrees) const;
    Vector3 operator*(Vector3 v) const;
    // `*this * Vector3::forward()`, the same value without the terms that meet a zero factor.
    Vector3 forwardAxis() const;

private:
    static QuaternionTurn halfTurn(float degrees);
    // The last angle turnedAboutY was asked for, per thread.
    static inline thread_local QuaternionTurn lastTurn_;
};

// Small and called per object per frame: defined here so that callers inline them.
inline Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

inline Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w (q x v) + 2 q x (q x v), with q the vector part.
    Vector3 q{x, y, z};
    Vector3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

inline Vector3 Quaternion::forwardAxis() const {
    // operator* with v = (0, 0, 1): t = 2 q x v = (2y, -2x, 0), and v + w t + q x t keeps only
    // the products below, added in the same order.
    const float tx = y * 2.0f, ty = x * -2.0f;
    return {tx * w + z * -ty, ty * w + z * tx, 1.0f + (x * ty - y * tx)};
}

inline Quaternion Quaternion::turnedAboutY(float degrees) const {
    // The product with {0, s, 0, c}, written out: the terms of operator* that meet a zero factor
    // drop out (they add only zeros). Many objects often turn by the same angle in a frame.
    QuaternionTurn turn = lastTurn_;
    if (degrees != turn.degrees) [[unlikely]] {
        turn = halfTurn(degrees);
    }
    const float s = turn.s, c = turn.c;
    return {x * c - z * s, w * s + y * c, x * s + z * c, w * c - y * s};
}

// Normalises an angle in degrees to [0, 360).
float normalizeDegrees(float degrees);

} // namespace wb
