// Writes a glTF 2.0 binary (.glb) holding one node with one mesh. Each primitive is an indexed
// triangle list with POSITION, NORMAL and TEXCOORD_0 and its own material (a plain base colour,
// non-metallic). The data arrives already in glTF's frame; see mesh.mjs for the conversion.
//
// With a rig ({ joints: Skeleton.toGltf(), clips: [clipToGltf(...)] }, see rig.mjs) the mesh
// node carries a skin: the joints follow as nodes 1..N (the first is the root, listed in the
// scene beside the mesh), every primitive gains JOINTS_0 (unsigned bytes) and WEIGHTS_0, and
// each clip becomes an animation with one sampler per channel.

const ARRAY_BUFFER = 34962;
const ELEMENT_ARRAY_BUFFER = 34963;
const FLOAT = 5126;
const UNSIGNED_SHORT = 5123;
const UNSIGNED_BYTE = 5121;
const UNSIGNED_INT = 5125;
const TRIANGLES = 4;

function align4(n) {
    return (n + 3) & ~3;
}

// sRGB hex colour (as picked by eye) to the linear factor glTF stores in baseColorFactor.
export function linearColour(hex, alpha = 1) {
    const channel = (i) => {
        const c = parseInt(hex.slice(1 + 2 * i, 3 + 2 * i), 16) / 255;
        const linear = c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
        return Math.round(linear * 1e5) / 1e5;
    };
    return [channel(0), channel(1), channel(2), alpha];
}

// primitives: [{ material: {name, colour: "#rrggbb", roughness}, positions: Float32Array,
//                normals: Float32Array, uvs: Float32Array, indices: Uint32Array }]
export function writeGlb(name, primitives, rig = null) {
    const chunks = [];
    let byteLength = 0;
    const bufferViews = [];
    const accessors = [];

    function addView(typed, target) {
        const offset = byteLength;
        const bytes = new Uint8Array(typed.buffer, typed.byteOffset, typed.byteLength);
        chunks.push({ offset, bytes });
        byteLength = align4(offset + bytes.byteLength);
        bufferViews.push({ buffer: 0, byteOffset: offset, byteLength: bytes.byteLength, target });
        return bufferViews.length - 1;
    }

    function addAccessor(typed, componentType, type, target, withBounds) {
        const width = { SCALAR: 1, VEC2: 2, VEC3: 3, VEC4: 4, MAT4: 16 }[type];
        const accessor = {
            bufferView: addView(typed, target),
            componentType,
            count: typed.length / width,
            type,
        };
        if (withBounds) {
            const min = new Array(width).fill(Infinity);
            const max = new Array(width).fill(-Infinity);
            for (let i = 0; i < typed.length; i++) {
                min[i % width] = Math.min(min[i % width], typed[i]);
                max[i % width] = Math.max(max[i % width], typed[i]);
            }
            // Bounds must match the stored 32-bit floats exactly.
            accessor.min = min.map((v) => Math.fround(v));
            accessor.max = max.map((v) => Math.fround(v));
        }
        accessors.push(accessor);
        return accessors.length - 1;
    }

    const materials = [];
    const gltfPrimitives = primitives.map((p) => {
        const positions = addAccessor(p.positions, FLOAT, "VEC3", ARRAY_BUFFER, true);
        const normals = addAccessor(p.normals, FLOAT, "VEC3", ARRAY_BUFFER, false);
        const uvs = addAccessor(p.uvs, FLOAT, "VEC2", ARRAY_BUFFER, false);
        const skinned = rig ? {
            JOINTS_0: addAccessor(p.joints, UNSIGNED_BYTE, "VEC4", ARRAY_BUFFER, false),
            WEIGHTS_0: addAccessor(p.weights, FLOAT, "VEC4", ARRAY_BUFFER, false),
        } : {};
        const vertexCount = p.positions.length / 3;
        const small = vertexCount <= 65535;
        const indexData = small ? Uint16Array.from(p.indices) : Uint32Array.from(p.indices);
        const indices = addAccessor(indexData, small ? UNSIGNED_SHORT : UNSIGNED_INT, "SCALAR",
            ELEMENT_ARRAY_BUFFER, false);
        materials.push({
            name: p.material.name,
            pbrMetallicRoughness: {
                baseColorFactor: linearColour(p.material.colour),
                metallicFactor: 0,
                roughnessFactor: p.material.roughness ?? 0.9,
            },
        });
        return {
            attributes: { POSITION: positions, NORMAL: normals, TEXCOORD_0: uvs, ...skinned },
            indices,
            material: materials.length - 1,
            mode: TRIANGLES,
        };
    });

    const nodes = [{ name, mesh: 0 }];
    const extra = {};
    if (rig) {
        nodes[0].skin = 0;
        rig.joints.forEach((j) => nodes.push({ name: j.name, translation: j.translation }));
        rig.joints.forEach((j, i) => {
            if (j.parent >= 0)
                (nodes[1 + j.parent].children ??= []).push(1 + i);
        });
        const ibm = Float32Array.from(rig.joints.flatMap((j) => j.inverseBind));
        extra.skins = [{
            name,
            joints: rig.joints.map((_, i) => 1 + i),
            skeleton: 1,
            inverseBindMatrices: addAccessor(ibm, FLOAT, "MAT4", undefined, false),
        }];
        extra.animations = rig.clips.map((clip) => {
            const samplers = [], channels = [];
            for (const c of clip.channels) {
                const input = addAccessor(Float32Array.from(c.times), FLOAT, "SCALAR", undefined, true);
                const output = addAccessor(Float32Array.from(c.values), FLOAT,
                    c.path === "rotation" ? "VEC4" : "VEC3", undefined, false);
                samplers.push({ input, output, interpolation: c.interpolation });
                channels.push({ sampler: samplers.length - 1, target: { node: 1 + c.joint, path: c.path } });
            }
            return { name: clip.name, samplers, channels };
        });
    }
    for (const v of bufferViews)
        if (v.target === undefined)
            delete v.target;
    const json = {
        asset: { version: "2.0", generator: "wildbeast tools/models" },
        scene: 0,
        scenes: [{ name, nodes: rig ? [0, 1] : [0] }],
        nodes,
        meshes: [{ name, primitives: gltfPrimitives }],
        materials,
        accessors,
        bufferViews,
        buffers: [{ byteLength }],
        ...extra,
    };

    const jsonBytes = Buffer.from(JSON.stringify(json), "utf8");
    const jsonLength = align4(jsonBytes.length);
    const total = 12 + 8 + jsonLength + 8 + byteLength;
    const out = Buffer.alloc(total);
    out.writeUInt32LE(0x46546c67, 0); // "glTF"
    out.writeUInt32LE(2, 4);
    out.writeUInt32LE(total, 8);
    out.writeUInt32LE(jsonLength, 12);
    out.writeUInt32LE(0x4e4f534a, 16); // "JSON"
    out.fill(0x20, 20, 20 + jsonLength); // JSON chunk is padded with spaces
    jsonBytes.copy(out, 20);
    const binStart = 20 + jsonLength;
    out.writeUInt32LE(byteLength, binStart);
    out.writeUInt32LE(0x004e4942, binStart + 4); // "BIN\0"
    for (const { offset, bytes } of chunks)
        out.set(bytes, binStart + 8 + offset);
    return out;
}
