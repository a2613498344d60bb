// A skinned glTF read and posed: a two-joint skeleton with a STEP rotation, a LINEAR translation
// and a CUBICSPLINE scale, sampled at times whose values are worked out by hand here, in the
// game's frame (glTF's X mirrored), and a vertex carried by its joint's skin matrix.
#include "engine/animation/Pose.h"
#include "engine/resources/GltfModelReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wb::test {
namespace {

// The binary part: every array one after another, each its own buffer view.
struct Bin {
    std::vector<std::uint8_t> bytes;
    std::string views, accessors;
    int count = 0;
    void add(const void* data, std::size_t size, int elements, const char* type, int component) {
        const std::size_t offset = bytes.size();
        bytes.resize(offset + ((size + 3) & ~std::size_t(3)));
        std::memcpy(bytes.data() + offset, data, size);
        views += std::string(count ? "," : "") +
                 "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                 ",\"byteLength\":" + std::to_string(size) + "}";
        accessors += std::string(count ? "," : "") + "{\"bufferView\":" + std::to_string(count) +
                     ",\"componentType\":" + std::to_string(component) +
                     ",\"count\":" + std::to_string(elements) + ",\"type\":\"" + type + "\"}";
        ++count;
    }
    void floats(std::vector<float> v, int elements, const char* type) {
        add(v.data(), v.size() * 4, elements, type, 5126);
    }
};

std::vector<std::uint8_t> twoJointModel() {
    Bin b;
    b.floats({1, 0, 0, 1, 1, 0, 1, 0, 1}, 3, "VEC3"); // 0 positions
    const std::uint8_t joints[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    b.add(joints, sizeof joints, 3, "VEC4", 5121);              // 1 joints
    b.floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 3, "VEC4");  // 2 weights
    b.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  0, 0, 1,  // 3 inverse binds: root,
              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1}, // child at glTF (1, 0, 0)
             2, "MAT4");
    b.floats({0, 1}, 2, "SCALAR"); // 4 step times
    const float h = std::sqrt(0.5f);
    b.floats({0, 0, 0, 1, 0, h, 0, h}, 2, "VEC4"); // 5 quarter turn about +Y
    b.floats({0, 2}, 2, "SCALAR");                 // 6 linear/cubic times
    b.floats({1, 0, 0, 3, 0, 0}, 2, "VEC3");       // 7 translations
    b.floats({0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 0, 0, 0}, 6, "VEC3"); // 8 in, v, out
    const std::string json =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,1]}],
        "nodes":[{"mesh":0,"skin":0},{"name":"root","children":[2]},
                 {"name":"child","translation":[1,0,0]}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2}}]}],
        "skins":[{"joints":[1,2],"inverseBindMatrices":3}],
        "animations":[{"name":"clip","samplers":[
            {"input":4,"output":5,"interpolation":"STEP"},
            {"input":6,"output":7,"interpolation":"LINEAR"},
            {"input":6,"output":8,"interpolation":"CUBICSPLINE"}],
          "channels":[{"sampler":0,"target":{"node":1,"path":"rotation"}},
                      {"sampler":1,"target":{"node":2,"path":"translation"}},
                      {"sampler":2,"target":{"node":2,"path":"scale"}}]}],
        "buffers":[{"byteLength":)" +
        std::to_string(b.bytes.size()) + "}],\"bufferViews\":[" + b.views + "],\"accessors\":[" +
        b.accessors + "]}";
    std::string text = json;
    text.resize((text.size() + 3) & ~std::size_t(3), ' ');
    std::vector<std::uint8_t> glb(12);
    auto u32 = [&glb](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            glb.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    u32(static_cast<std::uint32_t>(text.size()));
    u32(0x4E4F534A);
    glb.insert(glb.end(), text.begin(), text.end());
    u32(static_cast<std::uint32_t>(b.bytes.size()));
    u32(0x004E4942);
    glb.insert(glb.end(), b.bytes.begin(), b.bytes.end());
    const std::uint32_t header[3] = {0x46546C67, 2, static_cast<std::uint32_t>(glb.size())};
    std::memcpy(glb.data(), header, 12);
    return glb;
}

void expectNear(Vector3 got, Vector3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST(Pose, KeysSampledAsWorkedOutByHand) {
    std::string error;
    auto model = GltfModelReader::read(twoJointModel(), error);
    ASSERT_TRUE(model) << error;
    const Skeleton& sk = model->skeleton;
    ASSERT_EQ(sk.joints.size(), 2u);
    EXPECT_EQ(sk.joints[1].parent, 0);
    expectNear(sk.joints[1].rest.translation, {-1, 0, 0}, "the child's rest, X mirrored");
    ASSERT_EQ(model->clips.size(), 1u);
    const AnimationClip& clip = model->clips[0];
    EXPECT_FLOAT_EQ(clip.duration, 2.0f);
    ASSERT_EQ(model->parts.size(), 1u);
    EXPECT_EQ(model->parts[0].mesh.skin[0].joints[0], 1);

    Pose pose;
    pose.resize(sk);
    // 0.5 s: the step still holds the first rotation; the translation is a quarter of the way
    // from glTF x 1 to 3 (game -1 to -3); the cubic scale with unit tangents over a 2 s span is
    // h00 + 2 h10 + 3 h01 - 2 h11 at u = 1/4: 0.84375 + 0.28125 + 0.46875 - 0.09375 = 1.5.
    sampleClip(sk, clip, 0.5f, pose);
    EXPECT_FLOAT_EQ(pose.joints[0].rotation.w, 1.0f);
    expectNear(pose.joints[1].translation, {-1.5f, 0, 0}, "translation at 0.5 s");
    expectNear(pose.joints[1].scale, {1.5f, 1.5f, 1.5f}, "scale at 0.5 s");
    // 1.5 s: the quarter turn about glTF's +Y is a turn of -90 degrees (to the left) in ours.
    sampleClip(sk, clip, 1.5f, pose);
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(pose.joints[0].rotation.y, -h, 1e-6f);
    EXPECT_NEAR(pose.joints[0].rotation.w, h, 1e-6f);
    expectNear(pose.joints[1].translation, {-2.5f, 0, 0}, "translation at 1.5 s");
    // Past the end every channel holds its last key.
    sampleClip(sk, clip, 5.0f, pose);
    expectNear(pose.joints[1].translation, {-3, 0, 0}, "after the end");

    // The skin at 1.5 s with the scale held at 1: the vertex at the child's bind place, (-1, 0,
    // 0), goes out to (-2.5, 0, 0) and turns a quarter to the left about the root: (0, 0, -2.5).
    sampleClip(sk, clip, 1.5f, pose);
    pose.joints[1].scale = Vector3::one();
    Matrix4x4 world[2], skin[2];
    skinMatrices(sk, pose, world, skin);
    expectNear(skin[1].multiplyPoint({-1, 0, 0}), {0, 0, -2.5f}, "skinned vertex");

    // Halfway through a blend from the rest pose to this one, the child is halfway out.
    Pose rest, mid;
    rest.resize(sk);
    mid.resize(sk);
    for (std::size_t j = 0; j < 2; ++j) {
        rest.joints[j] = sk.joints[j].rest;
    }
    blendPoses(rest, pose, 0.5f, mid);
    expectNear(mid.joints[1].translation, {-1.75f, 0, 0}, "blended translation");
    EXPECT_NEAR(std::abs(mid.joints[0].rotation.y), std::sin(3.14159265f / 8), 1e-5f)
        << "half of the quarter turn";
}

} // namespace
} // namespace wb::test
