#include "platform/math/Quaternion.h"

#include "platform/math/Rounding.h"

#include <cmath>

namespace wb {

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    Vector3 a = axis.normalized();
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(Vector3 d) {
    // Extrinsic Z, then X, then Y: the rotation matrix is Ry * Rx * Rz.
    Quaternion qx = angleAxis(d.x, {1, 0, 0});
    Quaternion qy = angleAxis(d.y, {0, 1, 0});
    Quaternion qz = angleAxis(d.z, {0, 0, 1});
    return qy * qx * qz;
}

QuaternionTurn Quaternion::halfTurn(float degrees) {
    const float half = degrees * kDegToRad * 0.5f;
    lastTurn_ = {degrees, std::sin(half), std::cos(half)};
    return lastTurn_;
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) {
        return identity();
    }
    return {x / m, y / m, z / m, w / m};
}

float normalizeDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    // fmod of a tiny negative value can round up to exactly 360; adding +0 turns -0 into 0.
    return r >= 360.0f ? 0.0f : r + 0.0f;
}

Vector3 Quaternion::eulerAngles() const {
    // Rows of R = Ry * Rx * Rz: m12 = -sin(pitch); m02 / m22 give yaw; m10 / m11 give roll.
    float m02 = 2.0f * (x * z + w * y);
    float m12 = 2.0f * (y * z - w * x);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    float sp = -m12;
    sp = sp > 1.0f ? 1.0f : (sp < -1.0f ? -1.0f : sp);
    float pitch = std::asin(sp);
    float yaw;
    float roll;
    if (std::fabs(sp) < 0.99999f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: fold the whole turn about the vertical into yaw.
        float m00 = 1.0f - 2.0f * (y * y + z * z);
        float m20 = 2.0f * (x * z - w * y);
        yaw = std::atan2(-m20, m00);
        roll = 0.0f;
    }
    return {normalizeDegrees(pitch * kRadToDeg), normalizeDegrees(yaw * kRadToDeg),
            normalizeDegrees(roll * kRadToDeg)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) {
        return identity();
    }
    Vector3 r = cross(up, f);
    if (r.magnitude() <= Vector3::kMinDirectionLength) {
        // Up hint parallel to forward: any right axis perpendicular to forward will do.
        r = cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.normalized();
    Vector3 u = cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

} // namespace wb
