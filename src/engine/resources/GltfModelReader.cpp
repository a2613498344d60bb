#include "engine/resources/GltfModelReader.h"

#include "engine/files/JsonFile.h"
#include "engine/files/RegularFile.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/resources/ImageFile.h"
#include "platform/math/Matrix4x4.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

namespace wb {

namespace {

using Mat = Matrix4x4;

// A URI as a message shows it. Spelled out to stay clear of a false -Wrestrict in GCC 12's
// string concatenation.
std::string inQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

// The external files one read may open (see the header), as tinygltf's file callbacks see them.
// tinygltf joins each URI to the base folder and also tries it against the working directory;
// only a path that is the folder followed by a safe relative path is let through.
struct ExternalReads {
    std::string folder; // as given, ending in '/'
    std::filesystem::path folderPath;
    // Resolved at the first external file: most models name none, and resolving walks every
    // component of the folder's path.
    std::optional<std::filesystem::path> canonicalFolder;
    std::size_t budget = 0;
    std::string refusal; // why the last refused URI was refused, for the error message

    // Whether `path` may be opened. tinygltf tries each URI twice, joined to the folder and to
    // the working directory; only the first can pass, and only it says why it did not.
    bool allowed(const std::string& path) {
        if (folder.empty()) {
            refusal = "the model may read no external file";
            return false;
        }
        if (path.compare(0, folder.size(), folder) != 0) {
            return false;
        }
        const std::string uri = path.substr(folder.size());
        std::error_code ec;
        const std::filesystem::path real = std::filesystem::canonical(path, ec);
        if (!DirectoryResources::isSafePath(uri) || (!ec && !isInside(real))) {
            refusal = inQuotes(uri) + " is not a file inside the model's folder";
            return false;
        }
        return true;
    }

    bool isInside(const std::filesystem::path& real) {
        if (!canonicalFolder) {
            std::error_code ec;
            canonicalFolder = std::filesystem::canonical(folderPath, ec);
        }
        auto f = canonicalFolder->begin();
        auto r = real.begin();
        for (; f != canonicalFolder->end(); ++f, ++r) {
            if (r == real.end() || *f != *r) {
                return false;
            }
        }
        return r != real.end();
    }

    static bool exists(const std::string& path, void* self) {
        auto& reads = *static_cast<ExternalReads*>(self);
        std::error_code ec;
        return reads.allowed(path) && std::filesystem::exists(path, ec);
    }
    static std::string expand(const std::string& path, void*) { return path; }
    static bool readWhole(std::vector<unsigned char>* out, std::string* err,
                          const std::string& path, void* self) {
        auto& reads = *static_cast<ExternalReads*>(self);
        std::string why;
        if (!reads.allowed(path)) {
            return false;
        }
        if (!readRegularFile(path, reads.budget, *out, why)) {
            reads.refusal = inQuotes(path.substr(reads.folder.size())) + " " + why;
            if (err != nullptr) {
                *err += reads.refusal;
            }
            return false;
        }
        reads.budget -= out->size();
        return true;
    }
    static bool refuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&,
                            void*) {
        return false;
    }
};

// The JSON chunk of a binary glTF file, or an empty view when the header is not one (the
// parser then refuses the file in its own words).
std::string_view jsonChunk(std::span<const std::uint8_t> glb) {
    auto u32 = [&](std::size_t at) {
        return std::uint32_t{glb[at]} | std::uint32_t{glb[at + 1]} << 8 |
               std::uint32_t{glb[at + 2]} << 16 | std::uint32_t{glb[at + 3]} << 24;
    };
    if (glb.size() < 20 || u32(0) != 0x46546C67u /* "glTF" */ ||
        u32(16) != 0x4E4F534Au /* "JSON" */) {
        return {};
    }
    const std::size_t length = std::min<std::size_t>(u32(12), glb.size() - 20);
    return {reinterpret_cast<const char*>(glb.data()) + 20, length};
}

// tinygltf hands an image in a buffer view to the image loader straight from the view's offset
// and length, which it never checks against the buffer: such a view outside its buffer is
// refused before tinygltf reads the file. Read only when the file has images (the game's models
// have none); what is not a number where one belongs is left to tinygltf to refuse.
bool imageViewsInsideBuffers(std::string_view json, std::string& error) {
    if (json.find("\"images\"") == std::string_view::npos) {
        return true;
    }
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return true;
    }
    auto list = [&doc](const char* key) {
        auto it = doc.find(key);
        return it != doc.end() && it->is_array() ? &*it : nullptr;
    };
    auto count = [](const nlohmann::json& o, const char* key) -> std::uint64_t {
        auto it = o.find(key);
        return it != o.end() && it->is_number_unsigned() ? it->get<std::uint64_t>() : 0;
    };
    const nlohmann::json* images = list("images");
    const nlohmann::json* views = list("bufferViews");
    const nlohmann::json* buffers = list("buffers");
    if (images == nullptr || views == nullptr || buffers == nullptr) {
        return true;
    }
    for (std::size_t i = 0; i < images->size(); ++i) {
        const nlohmann::json& image = (*images)[i];
        if (!image.is_object() || !image.contains("bufferView") ||
            !image["bufferView"].is_number_unsigned()) {
            continue;
        }
        const std::uint64_t v = image["bufferView"].get<std::uint64_t>();
        if (v >= views->size() || !(*views)[v].is_object()) {
            continue;
        }
        const nlohmann::json& view = (*views)[v];
        const std::uint64_t b = count(view, "buffer");
        if (b >= buffers->size() || !(*buffers)[b].is_object()) {
            continue;
        }
        const std::uint64_t size = count((*buffers)[b], "byteLength");
        const std::uint64_t offset = count(view, "byteOffset");
        if (offset > size || count(view, "byteLength") > size - offset) {
            error = "image " + std::to_string(i) + ": its buffer view lies outside its buffer";
            return false;
        }
    }
    return true;
}

// tinygltf decodes every picture a file holds while it reads it: all of them together are
// bounded too, as a few small files can each describe the largest picture.
constexpr std::size_t kMaxModelImagePixels =
    std::size_t{2} * static_cast<std::size_t>(kMaxImageSide) * kMaxImageSide;

// tinygltf's image loader: the picture decoded by ours, which refuses from its header a picture
// too large to decode (engine/resources/ImageFile.h), and refused once the model's pictures
// would pass kMaxModelImagePixels. `pixelsLeft` is the model's budget.
bool loadModelImage(tinygltf::Image* image, int index, std::string* error, std::string*,
                    int wantWidth, int wantHeight, const unsigned char* bytes, int size,
                    void* pixelsLeft) {
    auto& budget = *static_cast<std::size_t*>(pixelsLeft);
    int width = 0, height = 0;
    std::string why;
    std::vector<std::uint8_t> rgba;
    const std::span<const std::uint8_t> file(bytes, size < 0 ? 0 : static_cast<std::size_t>(size));
    if (readImageSize(file, width, height) && imageSizeRefusal(width, height).empty() &&
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > budget) {
        why = "the model's pictures together have more than " +
              std::to_string(kMaxModelImagePixels) + " pixels";
    } else if (decodeImage(file, rgba, width, height, why) &&
               ((wantWidth > 0 && wantWidth != width) ||
                (wantHeight > 0 && wantHeight != height))) {
        why = "not the size the file gives it";
    }
    if (!why.empty()) {
        if (error != nullptr) {
            *error += "image " + std::to_string(index) + ": " + why;
        }
        return false;
    }
    budget -= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    image->width = width;
    image->height = height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(rgba);
    return true;
}

// tinygltf's messages end in a newline and may hold several lines: one line for ours.
std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
        text.replace(at, 1, "; ");
    }
    return text;
}

// A node's matrix, or its translation, rotation and scale; false when a number in them is not
// finite as a float (NaN, or beyond a float's range), which would put the mesh nowhere.
bool nodeMatrix(const tinygltf::Node& node, Mat& m) {
    auto finite = [](const std::vector<double>& values) {
        return std::all_of(values.begin(), values.end(),
                           [](double v) { return std::isfinite(static_cast<float>(v)); });
    };
    if (!finite(node.matrix) || !finite(node.translation) || !finite(node.rotation) ||
        !finite(node.scale)) {
        return false;
    }
    m = Mat();
    if (node.matrix.size() == 16) {
        // glTF stores column-major.
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                m.m[r][c] = static_cast<float>(node.matrix[static_cast<std::size_t>(c * 4 + r)]);
            }
        }
        return true;
    }
    Vector3 t;
    Quaternion q;
    Vector3 s = Vector3::one();
    if (node.translation.size() == 3) {
        t = {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])};
    }
    if (node.rotation.size() == 4) {
        q = {float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]),
             float(node.rotation[3])};
    }
    if (node.scale.size() == 3) {
        s = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    }
    m = Mat::trs(t, q.normalized(), s);
    return true;
}

// Where an accessor's elements lie: the first one's bytes, the step between them, how many.
struct ElementBytes {
    const unsigned char* first = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;
};

// The accessor's elements of `elementSize` bytes, or "" left in `why` with none. Every number
// here comes from the file, so each is bounded by the bytes it must fit in before it takes part
// in any sum or product: the view by its buffer, the accessor's offset by its view, and the
// count by what is left of the view at the stride. Nothing can wrap, and the count that comes
// out is at most the view's length.
bool locateElements(const tinygltf::Model& model, const tinygltf::Accessor& a,
                    std::size_t elementSize, ElementBytes& out, std::string& why) {
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) {
        why = "no buffer view";
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        why = "its buffer view names no buffer";
        return false;
    }
    const std::vector<unsigned char>& data =
        model.buffers[static_cast<std::size_t>(view.buffer)].data;
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
        why = "its buffer view lies outside its buffer";
        return false;
    }
    if (a.byteOffset > view.byteLength) {
        why = "it starts outside its buffer view";
        return false;
    }
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : elementSize;
    if (stride < elementSize) {
        why = "its buffer view's stride is shorter than its elements";
        return false;
    }
    const std::size_t room = view.byteLength - a.byteOffset;
    if (a.count > 0 && (elementSize > room || a.count - 1 > (room - elementSize) / stride)) {
        why = "its count of " + std::to_string(a.count) + " does not fit its buffer view";
        return false;
    }
    out = {data.data() + view.byteOffset + a.byteOffset, stride, a.count};
    return true;
}

// The accessor's elements as floats (`width` per element), normalised integers mapped to 0..1
// (or, with `rawIntegers`, kept as the integers they are: joint indices). False with `why` when
// the accessor is not one of these, lies outside its data, or holds a float that is not finite.
bool readFloats(const tinygltf::Model& model, int index, int width, std::vector<float>& out,
                std::string& why, bool rawIntegers = false) {
    out.clear();
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
        why = "no accessor " + std::to_string(index);
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != width) {
        why = "accessor " + std::to_string(index) + " has the wrong type";
        return false;
    }
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        why = "accessor " + std::to_string(index) + " has a component type not read here";
        return false;
    }
    const std::size_t elementSize = static_cast<std::size_t>(componentSize) * width;
    ElementBytes at;
    if (!locateElements(model, a, elementSize, at, why)) {
        why = "accessor " + std::to_string(index) + ": " + why;
        return false;
    }
    out.resize(at.count * static_cast<std::size_t>(width));
    if (out.empty()) {
        return true; // no elements (and no storage to copy to)
    }
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && at.stride == elementSize) {
        // Packed floats (positions, normals, texture coordinates as exporters write them):
        // the bytes are the values.
        std::memcpy(out.data(), at.first, out.size() * sizeof(float));
    } else {
        for (std::size_t i = 0; i < at.count; ++i) {
            const unsigned char* p = at.first + at.stride * i;
            for (int k = 0; k < width; ++k) {
                const unsigned char* c = p + static_cast<std::size_t>(k) * componentSize;
                float v = 0;
                if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
                    std::memcpy(&v, c, 4);
                } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                    v = rawIntegers ? float(*c) : *c / 255.0f;
                } else {
                    std::uint16_t u;
                    std::memcpy(&u, c, 2);
                    v = rawIntegers ? float(u) : u / 65535.0f;
                }
                out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(k)] = v;
            }
        }
    }
    if (!std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v); })) {
        why = "accessor " + std::to_string(index) + " holds a number that is not finite";
        out.clear();
        return false;
    }
    return true;
}

bool readIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out,
                 std::string& why) {
    out.clear();
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
        why = "no accessor " + std::to_string(index);
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (a.type != TINYGLTF_TYPE_SCALAR || (size != 1 && size != 2 && size != 4)) {
        why = "accessor " + std::to_string(index) + " is not a list of indices";
        return false;
    }
    ElementBytes at;
    if (!locateElements(model, a, static_cast<std::size_t>(size), at, why)) {
        why = "accessor " + std::to_string(index) + ": " + why;
        return false;
    }
    out.resize(at.count);
    for (std::size_t i = 0; i < at.count; ++i) {
        const unsigned char* p = at.first + at.stride * i;
        std::uint32_t v = 0;
        if (size == 1) {
            v = *p;
        } else if (size == 2) {
            std::uint16_t u;
            std::memcpy(&u, p, 2);
            v = u;
        } else {
            std::memcpy(&v, p, 4);
        }
        out[i] = v;
    }
    return true;
}

std::shared_ptr<const Texture2D> textureOf(const tinygltf::Model& model, int textureIndex,
                                           std::map<int, std::shared_ptr<const Texture2D>>& made) {
    if (textureIndex < 0 || textureIndex >= static_cast<int>(model.textures.size())) {
        return nullptr;
    }
    const int source = model.textures[static_cast<std::size_t>(textureIndex)].source;
    if (source < 0 || source >= static_cast<int>(model.images.size())) {
        return nullptr;
    }
    if (auto it = made.find(source); it != made.end()) {
        return it->second;
    }
    const tinygltf::Image& image = model.images[static_cast<std::size_t>(source)];
    if (image.bits != 8 || image.width <= 0 || image.height <= 0 || image.component < 3) {
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>();
    tex->width = image.width;
    tex->height = image.height;
    tex->name = image.name;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    if (image.image.size() < pixels * static_cast<std::size_t>(image.component)) {
        return nullptr;
    }
    tex->rgba.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        for (int k = 0; k < 4; ++k) {
            tex->rgba[i * 4 + static_cast<std::size_t>(k)] =
                k < image.component ? image.image[i * static_cast<std::size_t>(image.component) +
                                                  static_cast<std::size_t>(k)]
                                    : 255;
        }
    }
    made.emplace(source, tex);
    return tex;
}

// The most one model may bring, counted over its flattened scene: far beyond what the game
// ships (its largest model has a few tens of thousands of vertices), and little enough that no
// file, however it reuses its meshes and accessors, can make a model fill the memory.
constexpr std::size_t kMaxModelPrimitives = 4096;
constexpr std::size_t kMaxModelVertices = std::size_t{1} << 20;
constexpr std::size_t kMaxModelIndices = std::size_t{3} << 20;

std::string capText(std::size_t cap, const char* what) {
    return "more than " + std::to_string(cap) + " " + what + " (the most a model may have)";
}

// Room for `extra` more elements, at least doubling: a material's mesh takes its primitives one
// after another, and room made for exactly each would copy the whole mesh every time.
template <class T> void makeRoom(std::vector<T>& v, std::size_t extra) {
    if (v.capacity() - v.size() < extra) {
        v.reserve(std::max(v.size() + extra, 2 * v.capacity()));
    }
}

// One primitive as its file gives it, checked: positions, normals and texture coordinates
// (empty when it has none), joints and weights when skinned, and its triangles' indices.
struct PrimitiveData {
    std::vector<float> positions, normals, uvs, joints, weights;
    std::vector<std::uint32_t> indices;
    std::size_t count = 0; // vertices
};

struct Flattener {
    const tinygltf::Model& model;
    ModelAsset& out;
    std::size_t skinJointCount = 0;
    std::map<int, std::size_t> partOfMaterial{};
    std::map<int, std::shared_ptr<const Texture2D>> textures{};
    std::vector<bool> reached = std::vector<bool>(model.nodes.size(), false);
    std::size_t primitives = 0, vertices = 0, indices = 0; // taken so far
    std::string error{};

    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }

    ModelPart& partFor(int material) {
        if (auto it = partOfMaterial.find(material); it != partOfMaterial.end()) {
            return out.parts[it->second];
        }
        ModelPart part;
        if (material >= 0 && material < static_cast<int>(model.materials.size())) {
            const auto& pbr =
                model.materials[static_cast<std::size_t>(material)].pbrMetallicRoughness;
            if (pbr.baseColorFactor.size() == 4) {
                part.baseColor = {float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                                  float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3])};
            }
            part.texture = textureOf(model, pbr.baseColorTexture.index, textures);
        }
        partOfMaterial.emplace(material, out.parts.size());
        out.parts.push_back(std::move(part));
        return out.parts.back();
    }

    // The element count an accessor claims (0 for one that is not there: its read says why).
    std::size_t claimedCount(int accessor) const {
        return accessor >= 0 && accessor < static_cast<int>(model.accessors.size())
                   ? model.accessors[static_cast<std::size_t>(accessor)].count
                   : 0;
    }

    // The caps, from the counts the accessors claim, before anything is read.
    bool withinCaps(const tinygltf::Primitive& prim, int positions) {
        const std::size_t count = claimedCount(positions);
        const std::size_t indexCount = prim.indices >= 0 ? claimedCount(prim.indices) : count;
        if (++primitives > kMaxModelPrimitives) {
            return fail(capText(kMaxModelPrimitives, "primitives"));
        }
        if (count > kMaxModelVertices - vertices) {
            return fail(capText(kMaxModelVertices, "vertices"));
        }
        if (indexCount > kMaxModelIndices - indices) {
            return fail(capText(kMaxModelIndices, "indices"));
        }
        return true;
    }

    // Positions, normals and texture coordinates, each of one count.
    bool readAttributes(const tinygltf::Primitive& prim, int positions, const std::string& where,
                        PrimitiveData& d) {
        std::string why;
        if (!readFloats(model, positions, 3, d.positions, why)) {
            return fail(where + " POSITION: " + why);
        }
        d.count = d.positions.size() / 3;
        if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) {
            if (!readFloats(model, it->second, 3, d.normals, why)) {
                return fail(where + " NORMAL: " + why);
            }
            if (d.normals.size() != d.positions.size()) {
                return fail(where + " NORMAL: not one per position");
            }
        }
        if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end()) {
            if (!readFloats(model, it->second, 2, d.uvs, why)) {
                return fail(where + " TEXCOORD_0: " + why);
            }
            if (d.uvs.size() / 2 != d.count) {
                return fail(where + " TEXCOORD_0: not one per position");
            }
        }
        return true;
    }

    // Four joints and weights per vertex, every joint one the skin has.
    bool readSkinAttributes(const tinygltf::Primitive& prim, const std::string& where,
                            PrimitiveData& d) {
        auto j = prim.attributes.find("JOINTS_0");
        auto w = prim.attributes.find("WEIGHTS_0");
        if (j == prim.attributes.end() || w == prim.attributes.end()) {
            return fail(where + ": a skinned primitive without joints and weights");
        }
        std::string why;
        if (!readFloats(model, j->second, 4, d.joints, why, true)) {
            return fail(where + " JOINTS_0: " + why);
        }
        if (!readFloats(model, w->second, 4, d.weights, why)) {
            return fail(where + " WEIGHTS_0: " + why);
        }
        if (d.joints.size() != d.count * 4 || d.weights.size() != d.count * 4) {
            return fail(where + ": a skinned primitive without joints and weights for each vertex");
        }
        for (float joint : d.joints) {
            if (joint >= static_cast<float>(skinJointCount) || joint > 255) {
                return fail(where + " JOINTS_0: a vertex names a joint the skin does not have");
            }
        }
        return true;
    }

    // The indices (or 0, 1, 2, ... without), whole triangles of the primitive's own vertices.
    bool readTriangles(const tinygltf::Primitive& prim, const std::string& where,
                       PrimitiveData& d) {
        if (prim.indices >= 0) {
            std::string why;
            if (!readIndices(model, prim.indices, d.indices, why)) {
                return fail(where + " indices: " + why);
            }
        } else {
            d.indices.resize(d.count);
            for (std::size_t i = 0; i < d.count; ++i) {
                d.indices[i] = static_cast<std::uint32_t>(i);
            }
        }
        if (d.indices.size() % 3 != 0 ||
            std::any_of(d.indices.begin(), d.indices.end(),
                        [&](std::uint32_t i) { return i >= d.count; })) {
            return fail(where + " indices: out of range");
        }
        return true;
    }

    // Each vertex's joints and weights, the weights made to sum to 1.
    static void appendSkin(MeshData& mesh, const PrimitiveData& d) {
        makeRoom(mesh.skin, d.count);
        for (std::size_t i = 0; i < d.count; ++i) {
            SkinVertex sv{};
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sv.joints[k] = static_cast<std::uint8_t>(d.joints[i * 4 + k]);
                sv.weights[k] = d.weights[i * 4 + k];
                sum += sv.weights[k];
            }
            // Exporters round; the weights of a vertex must still move it as a whole.
            for (float& w : sv.weights) {
                w = sum > 0 ? w / sum : 0.0f;
            }
            if (sum <= 0) {
                sv.weights[0] = 1;
            }
            mesh.skin.push_back(sv);
        }
    }

    // The vertices moved by their node's world matrix into the game's frame (X mirrored).
    // False when a position lands beyond a float's range.
    bool appendVertices(MeshData& mesh, const PrimitiveData& d, const Mat& world,
                        const std::string& where) {
        // Normals go through the inverse transpose so that scaled nodes keep them upright.
        const Mat inv = world.inverse();
        auto normalOf = [&](Vector3 v) {
            Vector3 r{inv.m[0][0] * v.x + inv.m[1][0] * v.y + inv.m[2][0] * v.z,
                      inv.m[0][1] * v.x + inv.m[1][1] * v.y + inv.m[2][1] * v.z,
                      inv.m[0][2] * v.x + inv.m[1][2] * v.y + inv.m[2][2] * v.z};
            return r.normalized();
        };
        makeRoom(mesh.vertices, d.count);
        const std::vector<float>& p = d.positions;
        for (std::size_t i = 0; i < d.count; ++i) {
            MeshVertex v{};
            const Vector3 wp = world.multiplyPoint({p[i * 3], p[i * 3 + 1], p[i * 3 + 2]});
            if (!std::isfinite(wp.x) || !std::isfinite(wp.y) || !std::isfinite(wp.z)) {
                return fail(where + " POSITION: not finite once placed by its node");
            }
            v.position[0] = -wp.x;
            v.position[1] = wp.y;
            v.position[2] = wp.z;
            if (!d.normals.empty()) {
                const Vector3 wn =
                    normalOf({d.normals[i * 3], d.normals[i * 3 + 1], d.normals[i * 3 + 2]});
                v.normal[0] = -wn.x;
                v.normal[1] = wn.y;
                v.normal[2] = wn.z;
            }
            if (!d.uvs.empty()) {
                v.uv[0] = d.uvs[i * 2];
                v.uv[1] = d.uvs[i * 2 + 1];
            }
            mesh.vertices.push_back(v);
        }
        return true;
    }

    // For a primitive without normals: face normals summed at each vertex, smooth where faces
    // share vertices. X is mirrored already, so the file's counter-clockwise order is taken
    // backwards.
    static void addFaceNormals(MeshData& mesh, std::uint32_t base,
                               const std::vector<std::uint32_t>& idx) {
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            MeshVertex* tri[3] = {&mesh.vertices[base + idx[t]], &mesh.vertices[base + idx[t + 1]],
                                  &mesh.vertices[base + idx[t + 2]]};
            auto at = [](const MeshVertex* v) {
                return Vector3{v->position[0], v->position[1], v->position[2]};
            };
            const Vector3 fn = cross(at(tri[2]) - at(tri[0]), at(tri[1]) - at(tri[0]));
            for (MeshVertex* v : tri) {
                v->normal[0] += fn.x;
                v->normal[1] += fn.y;
                v->normal[2] += fn.z;
            }
        }
        for (std::size_t i = base; i < mesh.vertices.size(); ++i) {
            float* nv = mesh.vertices[i].normal;
            const Vector3 u = Vector3{nv[0], nv[1], nv[2]}.normalized();
            nv[0] = u.x;
            nv[1] = u.y;
            nv[2] = u.z;
        }
    }

    // The triangles after the mesh's vertices so far, each one's order reversed: X is mirrored,
    // so this keeps the faces wound counter-clockwise seen from outside.
    static void appendTriangles(MeshData& mesh, std::uint32_t base,
                                const std::vector<std::uint32_t>& idx) {
        makeRoom(mesh.indices, idx.size());
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            mesh.indices.push_back(base + idx[t]);
            mesh.indices.push_back(base + idx[t + 2]);
            mesh.indices.push_back(base + idx[t + 1]);
        }
    }

    bool addPrimitive(const tinygltf::Primitive& prim, const std::string& where, const Mat& world,
                      bool skinned) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
            return true; // points and lines are not drawn
        }
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) {
            return fail(where + ": no positions");
        }
        PrimitiveData d;
        if (!withinCaps(prim, pos->second) || !readAttributes(prim, pos->second, where, d) ||
            (skinned && !readSkinAttributes(prim, where, d)) || !readTriangles(prim, where, d)) {
            return false;
        }
        vertices += d.count;
        indices += d.indices.size();
        MeshData& mesh = partFor(prim.material).mesh;
        if (!mesh.vertices.empty() && skinned == mesh.skin.empty()) {
            return fail(where + ": skinned and unskinned primitives share a material");
        }
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        if (skinned) {
            appendSkin(mesh, d);
        }
        if (!appendVertices(mesh, d, world, where)) {
            return false;
        }
        if (d.normals.empty()) {
            addFaceNormals(mesh, base, d.indices);
        }
        appendTriangles(mesh, base, d.indices);
        return true;
    }

    // The node and its subtree. glTF's nodes form trees: a node reached a second time (two
    // parents, or a root that is also a child) is refused, or a file of a few nodes, each naming
    // the next twice, would be flattened into billions.
    bool addNode(int index, const Mat& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > kMaxJsonDepth) {
            return fail("a broken node tree");
        }
        if (reached[static_cast<std::size_t>(index)]) {
            return fail("node " + std::to_string(index) +
                        " is reached twice in the scene (glTF's nodes form trees)");
        }
        reached[static_cast<std::size_t>(index)] = true;
        const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
        Mat local;
        if (!nodeMatrix(node, local)) {
            return fail("node " + std::to_string(index) +
                        ": its matrix, translation, rotation or scale is not finite");
        }
        const Mat world = parent * local;
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(model.meshes.size())) {
                return fail("a node names a missing mesh");
            }
            const bool skinned = node.skin >= 0;
            if (skinned && node.skin != 0) {
                return fail("more than one skin");
            }
            const tinygltf::Mesh& mesh = model.meshes[static_cast<std::size_t>(node.mesh)];
            // A skinned mesh is in the bind pose: its node's place does not move it.
            for (std::size_t i = 0; i < mesh.primitives.size(); ++i) {
                const std::string where =
                    "mesh " + std::to_string(node.mesh) + " primitive " + std::to_string(i);
                if (!addPrimitive(mesh.primitives[i], where, skinned ? Mat::identity() : world,
                                  skinned)) {
                    return false;
                }
            }
        }
        for (int child : node.children) {
            if (!addNode(child, world, depth + 1)) {
                return false;
            }
        }
        return true;
    }
};

// glTF's frame to the game's: X is mirrored, so a translation's X flips, and a rotation keeps
// its X part and flips Y and Z (M R M with M = diag(-1, 1, 1)).
Vector3 mirrored(Vector3 v) {
    return {-v.x, v.y, v.z};
}
Quaternion mirrored(Quaternion q) {
    return {q.x, -q.y, -q.z, q.w};
}

JointPose restOf(const tinygltf::Node& node) {
    JointPose p;
    if (node.matrix.size() == 16) {
        // Rare for joints; taken as a translation only (exporters write TRS for joints).
        p.translation = {float(node.matrix[12]), float(node.matrix[13]), float(node.matrix[14])};
    }
    if (node.translation.size() == 3) {
        p.translation = {float(node.translation[0]), float(node.translation[1]),
                         float(node.translation[2])};
    }
    if (node.rotation.size() == 4) {
        p.rotation = Quaternion{float(node.rotation[0]), float(node.rotation[1]),
                                float(node.rotation[2]), float(node.rotation[3])}
                         .normalized();
    }
    if (node.scale.size() == 3) {
        p.scale = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    }
    return {mirrored(p.translation), mirrored(p.rotation), p.scale};
}

bool readClips(const tinygltf::Model& model, const std::map<int, int>& jointOfNode, ModelAsset& out,
               std::string& error) {
    for (std::size_t a = 0; a < model.animations.size(); ++a) {
        const tinygltf::Animation& anim = model.animations[a];
        AnimationClip clip;
        clip.name = anim.name.empty() ? "clip" + std::to_string(a) : anim.name;
        for (const tinygltf::AnimationChannel& ch : anim.channels) {
            auto joint = jointOfNode.find(ch.target_node);
            if (joint == jointOfNode.end()) {
                continue; // moves a node that is not a joint: nothing of ours
            }
            AnimationChannel c;
            c.joint = joint->second;
            int width = 3;
            if (ch.target_path == "translation") {
                c.path = ChannelPath::Translation;
            } else if (ch.target_path == "rotation") {
                c.path = ChannelPath::Rotation;
                width = 4;
            } else if (ch.target_path == "scale") {
                c.path = ChannelPath::Scale;
            } else {
                continue; // morph weights
            }
            if (ch.sampler < 0 || ch.sampler >= static_cast<int>(anim.samplers.size())) {
                error = clip.name + ": a channel without a sampler";
                return false;
            }
            const tinygltf::AnimationSampler& sampler =
                anim.samplers[static_cast<std::size_t>(ch.sampler)];
            if (sampler.interpolation == "STEP") {
                c.interpolation = Interpolation::Step;
            } else if (sampler.interpolation == "CUBICSPLINE") {
                c.interpolation = Interpolation::CubicSpline;
            } else {
                c.interpolation = Interpolation::Linear;
            }
            std::string why;
            if (!readFloats(model, sampler.input, 1, c.times, why) ||
                !readFloats(model, sampler.output, width, c.values, why)) {
                error = clip.name + ": unreadable keys: " + why;
                return false;
            }
            const std::size_t perKey = static_cast<std::size_t>(width) *
                                       (c.interpolation == Interpolation::CubicSpline ? 3 : 1);
            if (c.times.empty() || c.values.size() != c.times.size() * perKey ||
                !std::is_sorted(c.times.begin(), c.times.end()) || c.times.front() < 0) {
                error = clip.name + ": keys out of order or of the wrong count";
                return false;
            }
            for (std::size_t i = 0; i < c.values.size(); i += static_cast<std::size_t>(width)) {
                // Tangents are vectors of the same kind: the same mirror applies to them.
                if (c.path == ChannelPath::Translation) {
                    c.values[i] = -c.values[i];
                } else if (c.path == ChannelPath::Rotation) {
                    c.values[i + 1] = -c.values[i + 1];
                    c.values[i + 2] = -c.values[i + 2];
                }
            }
            clip.duration = std::max(clip.duration, c.times.back());
            clip.channels.push_back(std::move(c));
        }
        out.clips.push_back(std::move(clip));
    }
    return true;
}

bool readSkeleton(const tinygltf::Model& model, ModelAsset& out, std::string& error) {
    const tinygltf::Skin& skin = model.skins[0];
    if (skin.joints.empty() || skin.joints.size() > 256) {
        error = "a skin needs 1 to 256 joints";
        return false;
    }
    std::map<int, int> jointOfNode;
    for (std::size_t i = 0; i < skin.joints.size(); ++i) {
        const int node = skin.joints[i];
        if (node < 0 || node >= static_cast<int>(model.nodes.size()) ||
            !jointOfNode.emplace(node, static_cast<int>(i)).second) {
            error = "a skin names a missing or repeated joint";
            return false;
        }
    }
    Skeleton& sk = out.skeleton;
    sk.joints.resize(skin.joints.size());
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
        auto parent = jointOfNode.find(static_cast<int>(n));
        for (int child : model.nodes[n].children) {
            auto c = jointOfNode.find(child);
            if (c != jointOfNode.end() && parent != jointOfNode.end()) {
                sk.joints[static_cast<std::size_t>(c->second)].parent = parent->second;
            }
        }
    }
    std::vector<float> ibm;
    std::string why;
    if (skin.inverseBindMatrices >= 0 &&
        !readFloats(model, skin.inverseBindMatrices, 16, ibm, why)) {
        error = "unreadable inverse bind matrices: " + why;
        return false;
    }
    if (skin.inverseBindMatrices >= 0 && ibm.size() != skin.joints.size() * 16) {
        error = "unreadable inverse bind matrices: not one per joint";
        return false;
    }
    for (std::size_t i = 0; i < skin.joints.size(); ++i) {
        Joint& j = sk.joints[i];
        const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(skin.joints[i])];
        if (Mat ignored; !nodeMatrix(node, ignored)) {
            error = "joint node " + std::to_string(skin.joints[i]) +
                    ": its matrix, translation, rotation or scale is not finite";
            return false;
        }
        j.name = node.name;
        j.rest = restOf(node);
        if (!ibm.empty()) {
            // Column-major in the file; mirrored on both sides (M B M), which flips the sign of
            // every element in X's row or X's column but not both.
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    const float sign = (r == 0) != (c == 0) ? -1.0f : 1.0f;
                    j.inverseBind.m[r][c] =
                        sign * ibm[i * 16 + static_cast<std::size_t>(c * 4 + r)];
                }
            }
        }
    }
    // Parents first: repeat passes until every joint whose parent is placed is placed. A cycle
    // (a broken file) leaves joints out.
    std::vector<bool> placed(sk.joints.size(), false);
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < sk.joints.size(); ++i) {
            const int p = sk.joints[i].parent;
            if (!placed[i] && (p < 0 || placed[static_cast<std::size_t>(p)])) {
                placed[i] = true;
                sk.order.push_back(static_cast<int>(i));
                progress = true;
            }
        }
    }
    if (sk.order.size() != sk.joints.size()) {
        error = "the joints form a cycle";
        return false;
    }
    return readClips(model, jointOfNode, out, error);
}

} // namespace

std::shared_ptr<ModelAsset> GltfModelReader::read(std::span<const std::uint8_t> glb,
                                                  std::string& error) {
    return read(glb, ExternalFiles{}, error);
}

std::shared_ptr<ModelAsset> GltfModelReader::read(std::span<const std::uint8_t> glb,
                                                  const ExternalFiles& files, std::string& error) {
    // tinygltf builds every nested list and object of the JSON by recursion: a deep one would
    // overflow the stack before any of it is looked at.
    const std::string_view json = jsonChunk(glb);
    if (!checkJsonDepth(json, error)) {
        error = "its JSON is " + error;
        return nullptr;
    }
    if (!imageViewsInsideBuffers(json, error)) {
        return nullptr;
    }
    ExternalReads reads;
    std::string baseDir;
    if (!files.folder.empty()) {
        baseDir = files.folder.string();
        if (baseDir.back() != '/') {
            baseDir += '/';
        }
        reads.folder = baseDir;
        reads.folderPath = files.folder;
        reads.budget = files.maxBytes;
    }
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&ExternalReads::exists, &ExternalReads::expand,
                           &ExternalReads::readWhole, &ExternalReads::refuseWrite, &reads});
    std::size_t imagePixelsLeft = kMaxModelImagePixels;
    loader.SetImageLoader(&loadModelImage, &imagePixelsLeft);
    tinygltf::Model model;
    std::string warning;
    std::string parseError;
    if (glb.size() > std::numeric_limits<unsigned int>::max() ||
        !loader.LoadBinaryFromMemory(&model, &parseError, &warning, glb.data(),
                                     static_cast<unsigned int>(glb.size()), baseDir)) {
        error = !reads.refusal.empty() ? "an external file: " + reads.refusal
                : !parseError.empty()  ? oneLine(parseError)
                                       : "not a binary glTF file";
        return nullptr;
    }
    auto asset = std::make_shared<ModelAsset>();
    Flattener f{model, *asset, model.skins.empty() ? 0 : model.skins[0].joints.size()};
    std::vector<int> roots;
    if (model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())) {
        roots = model.scenes[static_cast<std::size_t>(model.defaultScene)].nodes;
    } else if (!model.scenes.empty()) {
        roots = model.scenes[0].nodes;
    }
    for (int root : roots) {
        if (!f.addNode(root, Mat::identity(), 0)) {
            error = f.error;
            return nullptr;
        }
    }
    bool any = false;
    Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    Vector3 hi = -lo;
    for (const ModelPart& part : asset->parts) {
        for (const MeshVertex& v : part.mesh.vertices) {
            any = true;
            lo = {std::min(lo.x, v.position[0]), std::min(lo.y, v.position[1]),
                  std::min(lo.z, v.position[2])};
            hi = {std::max(hi.x, v.position[0]), std::max(hi.y, v.position[1]),
                  std::max(hi.z, v.position[2])};
        }
    }
    if (!any) {
        error = "no triangles in the default scene";
        return nullptr;
    }
    asset->boundsMin = lo;
    asset->boundsMax = hi;
    if (!model.skins.empty() && !readSkeleton(model, *asset, error)) {
        return nullptr;
    }
    return asset;
}

} // namespace wb
