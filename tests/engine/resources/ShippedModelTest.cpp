// The models under assets/models load as glTF 2.0 binaries and keep the conventions the scenes
// and the renderer rely on: triangles with unit normals that agree with their winding, bounds
// that fit the creatures' capsules with the head forward, and the globe's map convention.
// Files are read through tinygltf, as the renderer reads them; glTF's frame maps to the game's
// by negating X.
#include "engine/animation/Pose.h"
#include "engine/resources/GltfModelReader.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace wb::test {
namespace {

using Vec3 = std::array<float, 3>;
using Vec2 = std::array<float, 2>;

struct Primitive {
    std::vector<Vec3> positions; // game frame
    std::vector<Vec3> gltfPositions;
    std::vector<Vec3> normals; // glTF frame
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    std::array<double, 4> baseColour{};
};

struct Model {
    std::vector<Primitive> primitives;
    Vec3 lo{INFINITY, INFINITY, INFINITY};
    Vec3 hi{-INFINITY, -INFINITY, -INFINITY};
    std::vector<Vec3> allPositions() const {
        std::vector<Vec3> all;
        for (const auto& p : primitives) {
            all.insert(all.end(), p.positions.begin(), p.positions.end());
        }
        return all;
    }
};

template <std::size_t N>
std::vector<std::array<float, N>> readFloats(const tinygltf::Model& m, int index) {
    const auto& accessor = m.accessors.at(index);
    EXPECT_EQ(accessor.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
    const auto& view = m.bufferViews.at(accessor.bufferView);
    const auto& data = m.buffers.at(view.buffer).data;
    std::size_t stride = view.byteStride ? view.byteStride : N * sizeof(float);
    std::vector<std::array<float, N>> out(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        std::size_t at = view.byteOffset + accessor.byteOffset + i * stride;
        EXPECT_LE(at + N * sizeof(float), data.size());
        std::memcpy(out[i].data(), data.data() + at, N * sizeof(float));
    }
    return out;
}

std::vector<std::uint32_t> readIndices(const tinygltf::Model& m, int index) {
    const auto& accessor = m.accessors.at(index);
    const auto& view = m.bufferViews.at(accessor.bufferView);
    const auto* data =
        m.buffers.at(view.buffer).data.data() + view.byteOffset + accessor.byteOffset;
    std::vector<std::uint32_t> out(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            std::uint16_t v;
            std::memcpy(&v, data + 2 * i, 2);
            out[i] = v;
        } else {
            EXPECT_EQ(accessor.componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
            std::memcpy(&out[i], data + 4 * i, 4);
        }
    }
    return out;
}

Model load(const std::string& name) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string error, warning;
    std::string path = std::string(WB_ASSET_DIR) + "/models/" + name + ".glb";
    bool ok = loader.LoadBinaryFromFile(&gltf, &error, &warning, path);
    EXPECT_TRUE(ok) << path << ": " << error;
    EXPECT_EQ(warning, "") << path;
    Model model;
    if (!ok) {
        return model;
    }
    EXPECT_EQ(gltf.asset.version, "2.0");
    EXPECT_EQ(gltf.meshes.size(), 1u) << name;
    for (const auto& mesh : gltf.meshes) {
        for (const auto& prim : mesh.primitives) {
            EXPECT_EQ(prim.mode, TINYGLTF_MODE_TRIANGLES) << name;
            EXPECT_TRUE(prim.attributes.count("POSITION") && prim.attributes.count("NORMAL") &&
                        prim.attributes.count("TEXCOORD_0"))
                << name << " lacks an attribute";
            if (!prim.attributes.count("POSITION") || !prim.attributes.count("NORMAL") ||
                !prim.attributes.count("TEXCOORD_0") || prim.indices < 0 || prim.material < 0) {
                ADD_FAILURE() << name << ": primitive without positions, normals, UVs, indices "
                              << "or material";
                continue;
            }
            Primitive p;
            int posIndex = prim.attributes.at("POSITION");
            p.gltfPositions = readFloats<3>(gltf, posIndex);
            p.normals = readFloats<3>(gltf, prim.attributes.at("NORMAL"));
            p.uvs = readFloats<2>(gltf, prim.attributes.at("TEXCOORD_0"));
            p.indices = readIndices(gltf, prim.indices);
            const auto& factor =
                gltf.materials.at(prim.material).pbrMetallicRoughness.baseColorFactor;
            std::copy(factor.begin(), factor.end(), p.baseColour.begin());

            // The declared bounds are what a renderer culls with; they must match the data.
            const auto& accessor = gltf.accessors.at(posIndex);
            Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
            for (const auto& q : p.gltfPositions) {
                p.positions.push_back({-q[0], q[1], q[2]});
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], q[k]);
                    hi[k] = std::max(hi[k], q[k]);
                }
            }
            EXPECT_EQ(accessor.minValues, (std::vector<double>{lo[0], lo[1], lo[2]})) << name;
            EXPECT_EQ(accessor.maxValues, (std::vector<double>{hi[0], hi[1], hi[2]})) << name;
            for (const auto& q : p.positions) {
                for (int k = 0; k < 3; ++k) {
                    model.lo[k] = std::min(model.lo[k], q[k]);
                    model.hi[k] = std::max(model.hi[k], q[k]);
                }
            }
            model.primitives.push_back(std::move(p));
        }
    }
    return model;
}

Vec3 sub(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Where the shipped scenes' CapsuleMover capsule (radius 0.5, height 1.5, bottom at the object)
// and each model's purpose put its bounds, in the game frame.
struct Expected {
    const char* name;
    Vec3 lo;
    Vec3 hi;
    float tolerance;
};

const Expected kModels[] = {
    {"Wolf", {-0.5f, 0.0f, -1.0f}, {0.5f, 1.5f, 1.0f}, -1},
    {"ApeBeast", {-0.55f, 0.0f, -0.5f}, {0.55f, 1.5f, 0.5f}, -1},
    {"Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1e-6f},
    {"Ground", {-100.0f, 0.0f, -100.0f}, {100.0f, 0.0f, 100.0f}, 1e-4f},
    {"Globe", {-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, 1e-5f},
    {"LocatorMarker", {-0.05f, 0.0f, -0.05f}, {0.05f, 0.15f, 0.05f}, -1},
    // The level's props (tools/level): the ground reaches well past the fences, the fences
    // stand on the ground, the unit ramp fills its box, the baked trees and rocks stay inside.
    {"LevelGround", {-300.0f, 0.0f, -300.0f}, {300.0f, 0.0f, 300.0f}, 1e-4f},
    {"RunPath", {-1.5f, 0.0f, -75.0f}, {1.5f, 0.0f, 75.0f}, 1e-4f},
    {"Fence250", {-125.1f, 0.0f, -0.1f}, {125.1f, 1.6f, 0.1f}, 1e-4f},
    {"Fence260", {-130.1f, 0.0f, -0.1f}, {130.1f, 1.6f, 0.1f}, 1e-4f},
    {"Ramp", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1e-6f},
    {"LevelTrees", {-125.0f, 0.0f, -100.0f}, {125.0f, 8.0f, 160.0f}, -1},
    {"LevelRocks", {-125.0f, -1.5f, -100.0f}, {125.0f, 2.5f, 160.0f}, -1},
};

void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.name;
}

class ShippedModel : public ::testing::TestWithParam<Expected> {};

// A negative tolerance means "inside these bounds"; otherwise the bounds are met exactly.
TEST_P(ShippedModel, LoadsWithOutwardTrianglesUnitNormalsAndItsBounds) {
    const Expected& e = GetParam();
    Model model = load(e.name);
    ASSERT_FALSE(model.primitives.empty()) << e.name;
    for (const auto& p : model.primitives) {
        ASSERT_GT(p.indices.size(), 0u) << e.name;
        ASSERT_EQ(p.indices.size() % 3, 0u) << e.name;
        ASSERT_EQ(p.normals.size(), p.gltfPositions.size());
        ASSERT_EQ(p.uvs.size(), p.gltfPositions.size());
        EXPECT_GT(p.baseColour[3], 0.99) << e.name << " has a see-through material";
        for (const auto& n : p.normals) {
            ASSERT_NEAR(std::sqrt(dot(n, n)), 1.0f, 1e-4f) << e.name;
        }
        // Counter-clockwise seen from outside in glTF's frame: the winding's normal agrees with
        // the vertex normals. A flipped triangle would be culled as a back face.
        for (std::size_t t = 0; t < p.indices.size(); t += 3) {
            std::uint32_t a = p.indices[t], b = p.indices[t + 1], c = p.indices[t + 2];
            ASSERT_LT(std::max({a, b, c}), p.gltfPositions.size()) << e.name;
            Vec3 facing = cross(sub(p.gltfPositions[b], p.gltfPositions[a]),
                                sub(p.gltfPositions[c], p.gltfPositions[a]));
            Vec3 n = p.normals[a];
            for (int k = 0; k < 3; ++k) {
                n[k] += p.normals[b][k] + p.normals[c][k];
            }
            ASSERT_GT(dot(facing, n), 0.0f) << e.name << ": triangle " << t / 3 << " faces inward";
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (e.tolerance < 0) {
            EXPECT_GE(model.lo[k], e.lo[k]) << e.name << " axis " << k;
            EXPECT_LE(model.hi[k], e.hi[k]) << e.name << " axis " << k;
        } else {
            EXPECT_NEAR(model.lo[k], e.lo[k], e.tolerance) << e.name << " axis " << k;
            EXPECT_NEAR(model.hi[k], e.hi[k], e.tolerance) << e.name << " axis " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedModel, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

// Feet on the ground at the origin, head towards +Z, tall enough to read as what they are.
TEST(ShippedCreatures, StandOnTheOriginFacingForward) {
    struct Case {
        const char* name;
        float minHeight;
    };
    for (const Case c : {Case{"Wolf", 0.9f}, Case{"ApeBeast", 1.3f}}) {
        SCOPED_TRACE(c.name);
        Model model = load(c.name);
        ASSERT_FALSE(model.primitives.empty());
        EXPECT_NEAR(model.lo[1], 0.0f, 1e-4f);
        EXPECT_GE(model.hi[1], c.minHeight);
        // The footprint is centred on the origin, left and right alike.
        EXPECT_NEAR(model.lo[0], -model.hi[0], 1e-4f);
        // The highest part (ears, crown) lies forward of the middle.
        double zSum = 0;
        int n = 0;
        for (const auto& q : model.allPositions()) {
            if (q[1] > 0.85f * model.hi[1]) {
                zSum += q[2];
                ++n;
            }
        }
        ASSERT_GT(n, 0);
        EXPECT_GT(zSum / n, 0.05);
    }
}

// The map texture is equirectangular with lng -180 at u = 0 and lat +90 at v = 0, and the point
// (lng, lat) sits at (cos lat sin lng, sin lat, -cos lat cos lng) in the game frame.
// The creatures are rigged for their controllers: the joints their clips move, every vertex on at
// most four of them with weights that sum to 1, and clips whose rest is the bind pose (a clip
// sampled at a joint's rest leaves a bound vertex where the mesh has it).
TEST(ShippedCreatures, AreSkinnedWithTheJointsTheirClipsMove) {
    struct Rig {
        const char* file;
        std::vector<const char*> joints;
    } rigs[] = {
        {"Wolf",
         {"spine", "chest", "neck", "head", "jaw", "tail", "tailTip", "legLF", "legRF", "legLB",
          "legRB"}},
        {"ApeBeast",
         {"hips", "spine", "neck", "head", "jaw", "shoulderL", "shoulderR", "elbowL", "elbowR",
          "thighL", "thighR", "kneeL", "kneeR"}},
    };
    for (const Rig& rig : rigs) {
        SCOPED_TRACE(rig.file);
        std::ifstream in(std::string(WB_ASSET_DIR) + "/models/" + rig.file + ".glb",
                         std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        std::string error;
        auto model = GltfModelReader::read(bytes, error);
        ASSERT_TRUE(model) << error;
        for (const char* joint : rig.joints) {
            EXPECT_GE(model->skeleton.find(joint), 0) << joint;
        }
        const auto joints = model->skeleton.joints.size();
        for (const ModelPart& part : model->parts) {
            ASSERT_EQ(part.mesh.skin.size(), part.mesh.vertices.size());
            for (const SkinVertex& v : part.mesh.skin) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) {
                    ASSERT_LT(v.joints[k], joints);
                    sum += v.weights[k];
                }
                ASSERT_NEAR(sum, 1.0f, 1e-5f);
            }
        }
        // At rest every skin matrix is the identity: the mesh is the bind pose.
        Pose rest;
        rest.resize(model->skeleton);
        for (std::size_t j = 0; j < joints; ++j) {
            rest.joints[j] = model->skeleton.joints[j].rest;
        }
        std::vector<Matrix4x4> world(joints), skin(joints);
        skinMatrices(model->skeleton, rest, world, skin);
        for (const Matrix4x4& m : skin) {
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    ASSERT_NEAR(m.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
                }
            }
        }
        EXPECT_GE(model->clips.size(), 10u);
    }
}

TEST(ShippedGlobe, UvsFollowTheMapAndLngZeroFacesBack) {
    Model model = load("Globe");
    ASSERT_EQ(model.primitives.size(), 1u);
    const Primitive& p = model.primitives[0];
    constexpr double kDeg = std::numbers::pi / 180.0;
    for (std::size_t i = 0; i < p.positions.size(); ++i) {
        double lng = (p.uvs[i][0] * 360.0 - 180.0) * kDeg;
        double lat = (90.0 - p.uvs[i][1] * 180.0) * kDeg;
        const Vec3& q = p.positions[i];
        ASSERT_NEAR(q[0], std::cos(lat) * std::sin(lng), 1e-5) << "vertex " << i;
        ASSERT_NEAR(q[1], std::sin(lat), 1e-5) << "vertex " << i;
        ASSERT_NEAR(q[2], -std::cos(lat) * std::cos(lng), 1e-5) << "vertex " << i;
        ASSERT_NEAR(dot(p.normals[i], p.gltfPositions[i]), 1.0f, 1e-4f) << "vertex " << i;
    }
    // Round enough for a close-up: at least 64 columns and 32 rows of the map.
    EXPECT_GE(p.indices.size() / 3, 2u * 64u * 31u);
}

} // namespace
} // namespace wb::test
