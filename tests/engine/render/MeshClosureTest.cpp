// Which meshes the renderer may draw without their far faces: only those that wrap a volume all
// round, wound one way, whatever the rounding in their corners.
#include "engine/render/MeshClosure.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace wb {
namespace {

using Corner = std::array<float, 3>;
using Triangle = std::array<Corner, 3>;

// The twelve triangles of the cube of side 2 around `centre`, each (a, b, c) with
// (b - a) x (c - a) pointing out.
std::vector<Triangle> cube(Corner centre = {0, 0, 0}) {
    std::vector<Triangle> out;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            auto at = [&](float du, float dv) {
                Corner c = centre;
                c[axis] += side;
                c[u] += du;
                c[v] += dv;
                return c;
            };
            // Along u then v turns about +axis: counter-clockwise seen from the +axis side.
            const Corner a = at(-1, -1), b = at(1, -1), c = at(1, 1), d = at(-1, 1);
            if (side > 0) {
                out.push_back({a, b, c});
                out.push_back({a, c, d});
            } else {
                out.push_back({a, c, b});
                out.push_back({a, d, c});
            }
        }
    }
    return out;
}

std::vector<Triangle> reversed(std::vector<Triangle> triangles) {
    for (Triangle& t : triangles) {
        std::swap(t[1], t[2]);
    }
    return triangles;
}

std::vector<Triangle> operator+(std::vector<Triangle> a, const std::vector<Triangle>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each triangle with corners of its own, as the models have them (a face keeps its normal).
MeshData mesh(const std::vector<Triangle>& triangles) {
    MeshData m;
    for (const Triangle& t : triangles) {
        for (const Corner& c : t) {
            m.indices.push_back(static_cast<std::uint32_t>(m.vertices.size()));
            m.vertices.push_back({{c[0], c[1], c[2]}, {0, 1, 0}, {0, 0}});
        }
    }
    return m;
}

// The cube with its eight corners shared by the faces that meet there.
MeshData sharedCornerCube() {
    MeshData m;
    for (const Triangle& t : cube()) {
        for (const Corner& c : t) {
            std::uint32_t i = 0;
            while (i < m.vertices.size() &&
                   !(m.vertices[i].position[0] == c[0] && m.vertices[i].position[1] == c[1] &&
                     m.vertices[i].position[2] == c[2])) {
                ++i;
            }
            if (i == m.vertices.size()) {
                m.vertices.push_back({{c[0], c[1], c[2]}, {0, 1, 0}, {0, 0}});
            }
            m.indices.push_back(i);
        }
    }
    return m;
}

TEST(MeshClosure, OnlyAVolumeWrappedAllRoundAndWoundOneWayIsClosed) {
    const Triangle sheet1{{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}};
    const Triangle sheet2{{{0, 0, 0}, {1, 0, 1}, {0, 0, 1}}};
    const std::vector<Triangle> sheet{sheet1, sheet2};
    std::vector<Triangle> lastFaceGone = cube();
    lastFaceGone.resize(lastFaceGone.size() - 2);
    std::vector<Triangle> oneFaceTurned = cube();
    std::swap(oneFaceTurned[0][1], oneFaceTurned[0][2]);
    std::swap(oneFaceTurned[1][1], oneFaceTurned[1][2]);
    // Corners meant to meet that differ in their last bits, as a generator's sines leave them.
    std::vector<Triangle> roughCorners = cube();
    for (Triangle& t : roughCorners) {
        t[0][0] += 1e-7f * t[0][1];
    }
    struct Case {
        const char* what;
        MeshData mesh;
        MeshClosure want;
    } cases[] = {
        {"a cube", mesh(cube()), MeshClosure::Outward},
        {"a cube wound the other way", mesh(reversed(cube())), MeshClosure::Inward},
        {"a cube with shared corners", sharedCornerCube(), MeshClosure::Outward},
        {"two cubes apart", mesh(cube() + cube({5, 0, 0})), MeshClosure::Outward},
        {"a cube with corners a rounding apart", mesh(roughCorners), MeshClosure::Outward},
        {"a cube and a triangle of no area",
         mesh(cube() + std::vector<Triangle>{{{{1, 1, 1}, {1, 1, 1}, {-1, 1, 1}}}}),
         MeshClosure::Outward},
        {"a cube without its last face", mesh(lastFaceGone), MeshClosure::Open},
        {"a cube with one face turned", mesh(oneFaceTurned), MeshClosure::Open},
        {"two cubes wound opposite ways", mesh(cube() + reversed(cube({5, 0, 0}))),
         MeshClosure::Open},
        {"a sheet", mesh(sheet), MeshClosure::Open},
        {"a sheet seen from both sides", mesh(sheet + reversed(sheet)), MeshClosure::Open},
        {"no triangles", MeshData{}, MeshClosure::Open},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(meshClosure(c.mesh), c.want) << c.what;
    }
}

TEST(MeshClosure, AThinLongPieceFarFromTheOriginStillEnclosesItsVolume) {
    // A fence rail: 250 m long, 8 cm thick, 300 m out.
    std::vector<Triangle> rail = cube({300, 0, 0});
    for (Triangle& t : rail) {
        for (Corner& c : t) {
            c[0] = 300 + (c[0] - 300) * 125;
            c[1] *= 0.04f;
            c[2] *= 0.06f;
        }
    }
    EXPECT_EQ(meshClosure(mesh(rail)), MeshClosure::Outward);
    EXPECT_EQ(meshClosure(mesh(reversed(rail))), MeshClosure::Inward);
}

} // namespace
} // namespace wb
