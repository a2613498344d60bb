#include "engine/resources/GltfModelReader.h"

#include "platform/math/Matrix4x4.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace wb {

namespace {

using Mat = Matrix4x4;

Mat nodeMatrix(const tinygltf::Node& node) {
    Mat m;
    if (node.matrix.size() == 16) {
        // glTF stores column-major.
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                m.m[r][c] = static_cast<float>(node.matrix[static_cast<std::size_t>(c * 4 + r)]);
            }
        }
        return m;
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
    return Mat::trs(t, q.normalized(), s);
}

// The accessor's elements as floats (`width` per element), normalised integers mapped to 0..1.
bool readFloats(const tinygltf::Model& model, int index, int width, std::vector<float>& out) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != width ||
        a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) {
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        return false;
    }
    const std::vector<unsigned char>& data =
        model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (componentSize <= 0) {
        return false;
    }
    const std::size_t elementSize = static_cast<std::size_t>(componentSize) * width;
    const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
    const std::size_t start = view.byteOffset + a.byteOffset;
    if (a.count == 0) {
        out.clear();
        return true;
    }
    const std::size_t last = start + stride * (a.count - 1) + elementSize;
    if (last > data.size() || last > view.byteOffset + view.byteLength || stride < elementSize) {
        return false;
    }
    out.resize(a.count * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        for (int k = 0; k < width; ++k) {
            const unsigned char* c = p + static_cast<std::size_t>(k) * componentSize;
            float v = 0;
            switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                std::memcpy(&v, c, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                v = *c / 255.0f;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t u;
                std::memcpy(&u, c, 2);
                v = u / 65535.0f;
                break;
            }
            default:
                return false;
            }
            out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(k)] = v;
        }
    }
    return true;
}

bool readIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out) {
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    if (a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(model.bufferViews.size())) {
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        return false;
    }
    const std::vector<unsigned char>& data =
        model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (size != 1 && size != 2 && size != 4) {
        return false;
    }
    const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(size);
    const std::size_t start = view.byteOffset + a.byteOffset;
    if (a.count > 0 &&
        start + stride * (a.count - 1) + static_cast<std::size_t>(size) > data.size()) {
        return false;
    }
    out.resize(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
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

struct Flattener {
    const tinygltf::Model& model;
    ModelAsset& out;
    std::map<int, std::size_t> partOfMaterial;
    std::map<int, std::shared_ptr<const Texture2D>> textures;
    std::string error;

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

    bool addPrimitive(const tinygltf::Primitive& prim, const Mat& world) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
            return true; // points and lines are not drawn
        }
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) {
            error = "a mesh primitive has no positions";
            return false;
        }
        std::vector<float> p, n, uv;
        if (!readFloats(model, pos->second, 3, p)) {
            error = "unreadable positions";
            return false;
        }
        const std::size_t count = p.size() / 3;
        if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) {
            if (!readFloats(model, it->second, 3, n) || n.size() != p.size()) {
                error = "unreadable normals";
                return false;
            }
        }
        if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end()) {
            if (!readFloats(model, it->second, 2, uv) || uv.size() / 2 != count) {
                error = "unreadable texture coordinates";
                return false;
            }
        }
        std::vector<std::uint32_t> idx;
        if (prim.indices >= 0) {
            if (prim.indices >= static_cast<int>(model.accessors.size()) ||
                !readIndices(model, prim.indices, idx)) {
                error = "unreadable indices";
                return false;
            }
        } else {
            idx.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                idx[i] = static_cast<std::uint32_t>(i);
            }
        }
        if (idx.size() % 3 != 0 ||
            std::any_of(idx.begin(), idx.end(), [&](std::uint32_t i) { return i >= count; })) {
            error = "indices out of range";
            return false;
        }
        // Normals go through the inverse transpose so that scaled nodes keep them upright.
        const Mat inv = world.inverse();
        auto normalOf = [&](Vector3 v) {
            Vector3 r{inv.m[0][0] * v.x + inv.m[1][0] * v.y + inv.m[2][0] * v.z,
                      inv.m[0][1] * v.x + inv.m[1][1] * v.y + inv.m[2][1] * v.z,
                      inv.m[0][2] * v.x + inv.m[1][2] * v.y + inv.m[2][2] * v.z};
            return r.normalized();
        };
        ModelPart& part = partFor(prim.material);
        MeshData& mesh = part.mesh;
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        if (mesh.vertices.size() + count > std::numeric_limits<std::uint32_t>::max()) {
            error = "too many vertices";
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            MeshVertex v{};
            const Vector3 wp = world.multiplyPoint({p[i * 3], p[i * 3 + 1], p[i * 3 + 2]});
            v.position[0] = -wp.x;
            v.position[1] = wp.y;
            v.position[2] = wp.z;
            if (!n.empty()) {
                const Vector3 wn = normalOf({n[i * 3], n[i * 3 + 1], n[i * 3 + 2]});
                v.normal[0] = -wn.x;
                v.normal[1] = wn.y;
                v.normal[2] = wn.z;
            }
            if (!uv.empty()) {
                v.uv[0] = uv[i * 2];
                v.uv[1] = uv[i * 2 + 1];
            }
            mesh.vertices.push_back(v);
        }
        if (n.empty()) {
            // Face normals summed at each vertex: smooth where faces share vertices. X is
            // mirrored already, so the file's counter-clockwise order is taken backwards.
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                MeshVertex* tri[3] = {&mesh.vertices[base + idx[t]],
                                      &mesh.vertices[base + idx[t + 1]],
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
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            mesh.indices.push_back(base + idx[t]);
            mesh.indices.push_back(base + idx[t + 2]);
            mesh.indices.push_back(base + idx[t + 1]);
        }
        return true;
    }

    bool addNode(int index, const Mat& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64) {
            error = "a broken node tree";
            return false;
        }
        const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
        const Mat world = parent * nodeMatrix(node);
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(model.meshes.size())) {
                error = "a node names a missing mesh";
                return false;
            }
            for (const tinygltf::Primitive& prim :
                 model.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
                if (!addPrimitive(prim, world)) {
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

} // namespace

std::shared_ptr<ModelAsset> GltfModelReader::read(std::span<const std::uint8_t> glb,
                                                  std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string warning;
    if (glb.size() > std::numeric_limits<unsigned int>::max() ||
        !loader.LoadBinaryFromMemory(&model, &error, &warning, glb.data(),
                                     static_cast<unsigned int>(glb.size()))) {
        if (error.empty()) {
            error = "not a binary glTF file";
        }
        return nullptr;
    }
    auto asset = std::make_shared<ModelAsset>();
    Flattener f{model, *asset, {}, {}, {}};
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
    return asset;
}

} // namespace wb
