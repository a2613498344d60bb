#pragma once
// A 4x4 affine transform of floats, built as translate * rotate * scale.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace wb {

struct Matrix4x4 {
    // Row-major: m[row][col]; points are column vectors, so p' = M * p.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    // Scale first, then rotate, then translate.
    static Matrix4x4 trs(Vector3 translation, Quaternion rotation, Vector3 scale);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Transforms a point as an affine point: the bottom row is not applied.
    Vector3 multiplyPoint(Vector3 p) const;
    // Inverse of an affine transform (general 3x3 part, no projective row).
    Matrix4x4 inverse() const;
    // The determinant of the 3x3 part, which for an affine transform is the whole matrix's: how
    // it scales volumes; negative for a mirror image (an odd number of axes scaled by -1).
    float determinant() const;
    // What turns the normals of the surfaces this transform moves: the inverse's 3x3 part
    // transposed (a non-uniform scale tilts a normal the other way from its surface), with no
    // translation. Zero for a degenerate transform, as inverse() is.
    Matrix4x4 normalMatrix() const;
    bool operator==(const Matrix4x4&) const = default;
};

} // namespace wb
