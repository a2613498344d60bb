// Model files as a hostile folder would hold them: accessors whose counts, strides and offsets
// wrap any size made from them, nodes that form a DAG instead of a tree, meshes reused until the
// model would fill the memory, numbers that are not finite, and pictures too large to decode.
// Each is refused with one line naming what is wrong, and nothing is read outside the file.
#include "engine/resources/GltfModelReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace wb::test {
namespace {

using Json = nlohmann::json;

constexpr std::uint64_t kTwo62 = std::uint64_t{1} << 62;
constexpr std::uint64_t kTwo63 = std::uint64_t{1} << 63;

// A .glb of `doc` (its "buffers" filled in) and `bin`.
std::vector<std::uint8_t> glb(Json doc, std::vector<std::uint8_t> bin) {
    bin.resize((bin.size() + 3) & ~std::size_t(3));
    doc["asset"] = {{"version", "2.0"}};
    doc["buffers"] = Json::array({{{"byteLength", bin.size()}}});
    std::string text = doc.dump();
    text.resize((text.size() + 3) & ~std::size_t(3), ' ');
    std::vector<std::uint8_t> out;
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    u32(0x46546C67);
    u32(2);
    u32(static_cast<std::uint32_t>(28 + text.size() + bin.size()));
    u32(static_cast<std::uint32_t>(text.size()));
    u32(0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    u32(static_cast<std::uint32_t>(bin.size()));
    u32(0x004E4942);
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

std::vector<std::uint8_t> bytesOf(const std::vector<float>& values) {
    std::vector<std::uint8_t> out(values.size() * 4);
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

// One triangle (accessor 0, buffer view 0 over the whole buffer) in node 0 of the scene; a case
// adds its accessors, views, nodes and attributes on top.
struct Triangle {
    std::vector<float> floats{0, 0, 0, 1, 0, 0, 0, 1, 0};
    Json doc = {
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"mesh", 0}}}},
        {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}}}}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteLength", 36}}}},
        {"accessors",
         {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}}}},
    };
    Json& primitive() { return doc["meshes"][0]["primitives"][0]; }
    // Accessor 1 on buffer view 0 (or `view`).
    Triangle& accessor(std::uint64_t count, int componentType, const char* type, int view = 0) {
        doc["accessors"].push_back({{"bufferView", view},
                                    {"componentType", componentType},
                                    {"count", count},
                                    {"type", type}});
        return *this;
    }
    // Node 1, the skin's one joint.
    Triangle& skinned() {
        doc["nodes"][0]["skin"] = 0;
        doc["nodes"].push_back({{"name", "joint"}});
        doc["scenes"][0]["nodes"].push_back(1);
        doc["skins"] = {{{"joints", {1}}}};
        return *this;
    }
    std::vector<std::uint8_t> file() const {
        std::vector<float> f = floats;
        return glb(doc, bytesOf(f));
    }
};

std::string readError(const std::vector<std::uint8_t>& file) {
    std::string error;
    auto model = GltfModelReader::read(file, error);
    return model ? "" : error;
}

struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::string message; // the start of the refusal, after the primitive's or node's name
};

void expectRefused(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const std::string error = readError(c.file);
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.what << ": \"" << error << "\" does not hold \"" << c.message << "\"";
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

TEST(HostileModels, TheTriangleTheyAreMadeFromLoads) {
    EXPECT_EQ(readError(Triangle().file()), "");
}

TEST(HostileModels, CountsStridesAndOffsetsThatWrapAreRefused) {
    std::vector<Case> cases;
    {
        Triangle t;
        t.accessor(kTwo63 + 1, 5123, "VEC2").primitive()["attributes"]["TEXCOORD_0"] = 1;
        cases.push_back({"texture coordinates, 2^63 + 1 shorts", t.file(),
                         "mesh 0 primitive 0 TEXCOORD_0: accessor 1: its count of "
                         "9223372036854775809 does not fit its buffer view"});
    }
    {
        // No elements at all: nothing to copy, and not one per position.
        Triangle t;
        t.accessor(0, 5126, "VEC2").primitive()["attributes"]["TEXCOORD_0"] = 1;
        cases.push_back({"no texture coordinates", t.file(), "TEXCOORD_0: not one per position"});
    }
    {
        Triangle t;
        t.accessor(kTwo62 + 1, 5126, "VEC3").primitive()["attributes"]["POSITION"] = 1;
        // Refused from the count claimed, before anything is read.
        cases.push_back({"positions, 2^62 + 1", t.file(),
                         "more than 1048576 vertices (the most a model may have)"});
    }
    {
        Triangle t;
        t.accessor(kTwo63 + 1, 5125, "SCALAR").primitive()["indices"] = 1;
        cases.push_back({"indices, 2^63 + 1", t.file(),
                         "more than 3145728 indices (the most a model may have)"});
    }
    {
        Triangle t;
        t.skinned().accessor(kTwo62 + 1, 5121, "VEC4").accessor(3, 5126, "VEC4");
        t.primitive()["attributes"]["JOINTS_0"] = 1;
        t.primitive()["attributes"]["WEIGHTS_0"] = 2;
        t.floats.resize(12 * 3);
        t.doc["bufferViews"][0]["byteLength"] = 12 * 3 * 4;
        cases.push_back({"joints, 2^62 + 1", t.file(), "JOINTS_0: accessor 1: its count of"});
    }
    {
        Triangle t;
        t.skinned().accessor((std::uint64_t{1} << 60) + 1, 5126, "MAT4");
        t.doc["skins"][0]["inverseBindMatrices"] = 1;
        t.doc["nodes"][0].erase("skin"); // the mesh stays unskinned: only the matrices are read
        cases.push_back({"inverse bind matrices, 2^60 + 1", t.file(),
                         "unreadable inverse bind matrices: accessor 1: its count of"});
    }
    {
        Triangle t;
        // 252 (the largest stride glTF allows) times 2^62 is 63 times 2^64: no bytes at all.
        t.doc["bufferViews"].push_back({{"buffer", 0}, {"byteLength", 36}, {"byteStride", 252}});
        t.accessor(kTwo62 + 1, 5126, "VEC2", 1).primitive()["attributes"]["TEXCOORD_0"] = 1;
        cases.push_back({"2^62 + 1 at a stride of 252", t.file(),
                         "TEXCOORD_0: accessor 1: its count of 4611686018427387905 does not fit"});
    }
    {
        Triangle t;
        t.accessor(1, 5126, "VEC3").doc["accessors"][1]["byteOffset"] =
            std::numeric_limits<std::uint64_t>::max() - 7;
        t.primitive()["attributes"]["POSITION"] = 1;
        cases.push_back({"an accessor offset of 2^64 - 8", t.file(),
                         "POSITION: accessor 1: it starts outside its buffer view"});
    }
    {
        Triangle t;
        t.doc["bufferViews"].push_back(
            {{"buffer", 0},
             {"byteOffset", std::numeric_limits<std::uint64_t>::max() - 15},
             {"byteLength", 40}});
        t.accessor(3, 5126, "VEC3", 1).primitive()["attributes"]["POSITION"] = 1;
        cases.push_back({"a view offset of 2^64 - 16", t.file(),
                         "POSITION: accessor 1: its buffer view lies outside its buffer"});
    }
    {
        // Inside the buffer, but past the end of its own view.
        Triangle t;
        t.doc["bufferViews"].push_back({{"buffer", 0}, {"byteLength", 4}});
        t.accessor(3, 5125, "SCALAR", 1).primitive()["indices"] = 1;
        cases.push_back({"indices past their view", t.file(),
                         "indices: accessor 1: its count of 3 does not fit its buffer view"});
    }
    {
        Triangle t;
        t.doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", std::uint64_t{1} << 30}, {"byteLength", 1 << 20}});
        t.doc["images"] = {{{"bufferView", 1}, {"mimeType", "image/png"}}};
        cases.push_back({"an image's view past its buffer", t.file(),
                         "image 0: its buffer view lies outside its buffer"});
    }
    expectRefused(cases);
}

// Node i names node i + 1 twice: 2^(n-1) paths to the last node's mesh.
std::vector<std::uint8_t> nodeDag(int n) {
    Triangle t;
    t.doc["nodes"] = Json::array();
    for (int i = 0; i + 1 < n; ++i) {
        t.doc["nodes"].push_back({{"children", {i + 1, i + 1}}});
    }
    t.doc["nodes"].push_back({{"mesh", 0}});
    return t.file();
}

TEST(HostileModels, NodesReachedTwiceAndModelsTooLargeAreRefused) {
    std::vector<Case> cases;
    cases.push_back({"a DAG of 18 nodes", nodeDag(18),
                     "node 17 is reached twice in the scene (glTF's nodes form trees)"});
    {
        Triangle t;
        t.doc["scenes"][0]["nodes"] = {0, 0};
        cases.push_back({"a root named twice", t.file(), "node 0 is reached twice"});
    }
    {
        Triangle t;
        t.doc["meshes"][0]["primitives"] =
            std::vector<Json>(4097, {{"attributes", {{"POSITION", 0}}}});
        cases.push_back({"4097 copies of a primitive", t.file(),
                         "more than 4096 primitives (the most a model may have)"});
    }
    {
        // Four copies of 300,000 vertices: 1.2 million, past the cap of 2^20.
        Triangle t;
        t.floats.assign(300000 * 3, 0.0f);
        t.doc["bufferViews"][0]["byteLength"] = t.floats.size() * 4;
        t.doc["accessors"][0]["count"] = 300000;
        t.doc["meshes"][0]["primitives"] =
            std::vector<Json>(4, {{"attributes", {{"POSITION", 0}}}});
        cases.push_back({"1.2 million vertices", t.file(),
                         "more than 1048576 vertices (the most a model may have)"});
    }
    expectRefused(cases);
    // Within the caps, a mesh reused by many primitives loads whole.
    Triangle many;
    many.doc["meshes"][0]["primitives"] =
        std::vector<Json>(4096, {{"attributes", {{"POSITION", 0}}}});
    std::string error;
    auto model = GltfModelReader::read(many.file(), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->parts.size(), 1u);
    EXPECT_EQ(model->parts[0].mesh.vertices.size(), 4096u * 3u);
    EXPECT_EQ(model->parts[0].mesh.indices.back(), 4096u * 3u - 2u) << "the winding reversed";
}

TEST(HostileModels, NumbersThatAreNotFiniteAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Case> cases;
    {
        Triangle t;
        t.floats[7] = nan;
        cases.push_back(
            {"a NaN position", t.file(),
             "mesh 0 primitive 0 POSITION: accessor 0 holds a number that is not finite"});
    }
    {
        Triangle t;
        t.floats.insert(t.floats.end(), {0, 0, 1, 0, 0, 1, inf, 0, 0});
        t.doc["bufferViews"][0]["byteLength"] = t.floats.size() * 4;
        t.accessor(3, 5126, "VEC3").doc["accessors"][1]["byteOffset"] = 36;
        t.primitive()["attributes"]["NORMAL"] = 1;
        cases.push_back({"an infinite normal", t.file(),
                         "NORMAL: accessor 1 holds a number that is not finite"});
    }
    {
        Triangle t;
        t.skinned();
        t.floats.resize(9 + 16, 0.0f);
        t.floats[9 + 5] = nan;
        t.doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 64}});
        t.accessor(1, 5126, "MAT4", 1).doc["skins"][0]["inverseBindMatrices"] = 1;
        t.doc["nodes"][0].erase("skin"); // the mesh stays unskinned: only the matrices are read
        cases.push_back({"a NaN inverse bind matrix", t.file(),
                         "unreadable inverse bind matrices: accessor 1 holds a number that is "
                         "not finite"});
    }
    {
        Triangle t;
        t.doc["nodes"][0]["matrix"] = {1e300, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        cases.push_back({"a matrix beyond a float", t.file(),
                         "node 0: its matrix, translation, rotation or scale is not finite"});
    }
    {
        Triangle t;
        t.skinned().doc["nodes"][1]["translation"] = {0, 1e39, 0};
        t.doc["nodes"][0].erase("skin");
        cases.push_back({"a joint's translation beyond a float", t.file(),
                         "node 1: its matrix, translation, rotation or scale is not finite"});
    }
    {
        Triangle t;
        t.floats[3] = 1e30f;
        t.doc["nodes"][0]["scale"] = {1e30, 1, 1};
        cases.push_back({"a position scaled past a float", t.file(),
                         "POSITION: not finite once placed by its node"});
    }
    expectRefused(cases);
}

TEST(HostileModels, PicturesTooLargeToDecodeAreRefusedFromTheirHeader) {
    // A PNG signature and header chunk that claim 8192 x 8192 pixels, and nothing more.
    const std::vector<std::uint8_t> header = {
        0x89, 'P',  'N',  'G',  '\r', '\n', 0x1A, '\n', 0,   0,   0,   13,   'I',  'H',  'D',
        'R',  0,    0,    0x20, 0,    0,    0,    0x20, 0,   8,   2,   0,    0,    0,    0x4C,
        0x8A, 0x8E, 0x4A, 0,    0,    0,    0,    'I',  'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    Triangle t;
    std::vector<std::uint8_t> bin = bytesOf(t.floats);
    bin.insert(bin.end(), header.begin(), header.end());
    t.doc["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", header.size()}});
    t.doc["images"] = {{{"bufferView", 1}, {"mimeType", "image/png"}}};
    expectRefused({{"an 8192 x 8192 picture", glb(t.doc, bin),
                    "image 0: 8192x8192 pixels, more than 4096 on a side"}});
}

} // namespace
} // namespace wb::test
