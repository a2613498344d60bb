// The world frame and angle conventions, and the game's rounding.
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rounding.h"

#include <gtest/gtest.h>

namespace wb {
namespace {

void expectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, EulerConventions) {
    struct Case {
        Vector3 euler;
        Vector3 axis;
        Vector3 expected;
    } cases[] = {
        {{0, 90, 0}, Vector3::forward(), {1, 0, 0}}, // positive yaw turns right
        {{0, -90, 0}, Vector3::forward(), {-1, 0, 0}},
        {{90, 0, 0}, Vector3::forward(), {0, -1, 0}}, // positive pitch tilts forward down
        {{0, 0, 90}, Vector3::right(), {0, 1, 0}},    // positive roll turns +X towards +Y
        // Roll first, then pitch, then yaw, each about the parent's axes.
        {{90, 90, 0}, Vector3::up(), {1, 0, 0}},
        {{0, 90, 90}, Vector3::right(), {0, 1, 0}},
    };
    for (const Case& c : cases) {
        expectNear(Quaternion::euler(c.euler) * c.axis, c.expected);
    }
}

TEST(Math, EulerReadBackIsNormalised) {
    struct Case {
        Vector3 in;
        Vector3 out;
    } cases[] = {
        {{0, -30, 0}, {0, 330, 0}}, {{-20, -30, 0}, {340, 330, 0}}, {{10, 20, 30}, {10, 20, 30}},
        {{0, 360, 0}, {0, 0, 0}},   {{0, 450, 0}, {0, 90, 0}},      {{-40, -10, 0}, {320, 350, 0}},
        {{0, 0, -90}, {0, 0, 270}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::euler(c.in).eulerAngles();
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // 0 and a value just under 360 are the same angle.
        auto same = [](float a, float b) {
            float d = std::fabs(a - b);
            return d < 1e-3f || std::fabs(d - 360.0f) < 1e-3f;
        };
        EXPECT_TRUE(same(e.x, c.out.x) && same(e.y, c.out.y) && same(e.z, c.out.z))
            << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Math, TurningAboutYEqualsTheEulerProduct) {
    // The shortcut must give the very value of the general path, whatever the rotation so far
    // and whether or not the angle repeats (its sine and cosine are kept between calls).
    const Quaternion starts[] = {Quaternion::identity(),
                                 Quaternion::euler(10, 20, 30),
                                 Quaternion::euler(-80, 250, 5),
                                 {0.1f, 0.7f, -0.2f, 0.6f}};
    const float turns[] = {0.0f, 0.3f, 0.3f, -45.0f, 179.9f, 360.0f, -0.0f, 1e-6f};
    for (const Quaternion& q : starts) {
        for (float d : turns) {
            Quaternion general = q * Quaternion::euler(0, d, 0);
            Quaternion shortcut = q.turnedAboutY(d);
            EXPECT_FLOAT_EQ(shortcut.x, general.x) << d;
            EXPECT_FLOAT_EQ(shortcut.y, general.y) << d;
            EXPECT_FLOAT_EQ(shortcut.z, general.z) << d;
            EXPECT_FLOAT_EQ(shortcut.w, general.w) << d;
        }
    }
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
    Quaternion q = Quaternion::lookRotation({1, 0, 1}, Vector3::up());
    expectNear(q * Vector3::forward(), Vector3(1, 0, 1).normalized());
    expectNear(q * Vector3::up(), Vector3::up());
    // An up hint parallel to the direction still gives a valid rotation.
    Quaternion down = Quaternion::lookRotation({0, -1, 0}, Vector3::up());
    expectNear(down * Vector3::forward(), {0, -1, 0});
}

TEST(Math, TrsInverseAndPointTransform) {
    Matrix4x4 m = Matrix4x4::trs({540, 960, 0}, Quaternion::euler(0, 0, 30), {2, 3, 1});
    Vector3 p{10, -20, 0};
    Vector3 q = m.multiplyPoint(p);
    expectNear(m.inverse().multiplyPoint(q), p, 1e-3f);
    // Scale first, then rotate, then translate.
    Matrix4x4 t = Matrix4x4::trs({5, 0, 0}, Quaternion::euler(0, 0, 90), {2, 2, 2});
    expectNear(t.multiplyPoint({1, 0, 0}), {5, 2, 0});
}

// The determinant says how a transform scales volumes and whether it mirrors; the normal matrix
// keeps a surface's normal perpendicular to the surface however unevenly the surface is scaled.
TEST(Math, DeterminantAndNormalMatrix) {
    struct Case {
        Vector3 scale;
        float determinant;
    } cases[] = {{{1, 1, 1}, 1}, {{2, 3, 4}, 24}, {{-1, 1, 1}, -1}, {{-2, -1, 3}, 6}};
    for (const Case& c : cases) {
        const Matrix4x4 m = Matrix4x4::trs({7, -3, 2}, Quaternion::euler(20, 35, -50), c.scale);
        EXPECT_NEAR(m.determinant(), c.determinant, 1e-4f);
        // A surface through the origin spanned by two tangents, and its normal.
        const Vector3 t1{1, 2, 0}, t2{0, -1, 3};
        const Vector3 n = cross(t1, t2);
        const Matrix4x4 nm = m.normalMatrix();
        const Vector3 turned = nm.multiplyPoint(n);
        const Vector3 origin = m.multiplyPoint({});
        EXPECT_NEAR(dot(turned, m.multiplyPoint(t1) - origin), 0.0f, 1e-3f);
        EXPECT_NEAR(dot(turned, m.multiplyPoint(t2) - origin), 0.0f, 1e-3f);
        expectNear(nm.multiplyPoint({}), {}); // no translation
    }
    // A degenerate transform has neither an inverse nor a normal matrix.
    const Matrix4x4 flat = Matrix4x4::trs({}, Quaternion::identity(), {1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    expectNear(flat.normalMatrix().multiplyPoint({1, 1, 1}), {});
}

TEST(Math, NearestRoundsHalvesToEven) {
    struct Case {
        float in, out;
    } cases[] = {{540.5f, 540}, {541.5f, 542}, {960.5f, 960}, {12.5f, 12}, {31.5f, 32},
                 {-0.5f, 0},    {-1.5f, -2},   {2.4f, 2},     {2.6f, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(nearest(c.in), c.out) << c.in;
    }
}

TEST(Math, VectorToleranceEquality) {
    EXPECT_TRUE(approxEqual({1, 2, 3}, {1, 2, 3}));
    EXPECT_TRUE(approxEqual({0, 0, 0}, {9e-6f, 0, 0}));  // 8.1e-11 is below the tolerance
    EXPECT_FALSE(approxEqual({0, 0, 0}, {1e-5f, 0, 0})); // 1e-10 is not
}

TEST(Math, LerpClampsItsFactor) {
    EXPECT_FLOAT_EQ(lerp(350, -40, 0.5f), 155);
    EXPECT_FLOAT_EQ(lerp(0, 10, 2.0f), 10);
    EXPECT_FLOAT_EQ(lerp(0, 10, -1.0f), 0);
}

} // namespace
} // namespace wb
