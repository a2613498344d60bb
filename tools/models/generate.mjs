#!/usr/bin/env node
// Writes the game's models into assets/models/ as glTF 2.0 binaries: the two creatures, the box,
// the ground, the globe and the globe's locator marker. Every shape is built here from boxes,
// tapered limbs, ellipsoids and cones; no outside artwork. See README.md for the conventions.
//
// Usage: node generate.mjs [--check]   (--check: exit 1 if a checked-in model differs)

import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { MeshBuilder } from "./mesh.mjs";
import { Skeleton, clipToGltf, cycle, wave } from "./rig.mjs";
import { wolfClips, wolfSkeleton } from "./wolfClips.mjs";
import { apeClips, apeSkeleton } from "./apeClips.mjs";
import { hareClips, hareSkeleton } from "./hareClips.mjs";
import { writeModels } from "./writeModels.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const outDir = resolve(here, "../../assets/models");

// Both creatures stand in a capsule of radius 0.5 m and height 1.5 m (the scenes' CapsuleMover),
// bottom at the feet: the wolf is about 1.2 m to its ear tips, the ape 1.5 m to its crown.

function wolf() {
    const m = new MeshBuilder();
    const s = wolfSkeleton();
    const fur = m.material("WolfFur", "#8c857c");
    const pale = m.material("WolfPale", "#d3cabc");
    const dark = m.material("WolfDark", "#4f4944");
    const black = m.material("WolfNoseEyes", "#161414", 0.5);

    // Body, with a darker saddle on the back and a pale belly and chest; it bends between the
    // hips and the chest.
    m.bind(s.between("spine", "chest"));
    m.ellipsoid(fur, [0, 0.66, -0.02], [0.19, 0.19, 0.52], 10, 6);
    m.ellipsoid(dark, [0, 0.745, -0.06], [0.155, 0.115, 0.42], 10, 6);
    m.ellipsoid(pale, [0, 0.555, 0.0], [0.15, 0.085, 0.40], 10, 6);
    m.bind(s.rigid("chest"));
    m.ellipsoid(fur, [0, 0.67, 0.32], [0.20, 0.23, 0.27], 10, 6);
    m.ellipsoid(pale, [0, 0.58, 0.43], [0.14, 0.16, 0.15], 8, 6);

    // Neck and head, snout pointing forward (+Z), ears up; the lower jaw hinges below the snout.
    m.bind(s.segment("neck", "head"));
    m.limb(fur, [0, 0.72, 0.42], [0, 0.93, 0.62], [0.12, 0.12], [0.10, 0.10]);
    m.bind(s.rigid("head"));
    m.ellipsoid(fur, [0, 0.96, 0.68], [0.13, 0.12, 0.14], 10, 6);
    m.limb(pale, [0, 0.935, 0.74], [0, 0.905, 0.96], [0.075, 0.045], [0.04, 0.025]);
    m.box(black, [0, 0.915, 0.962], [0.05, 0.035, 0.03]);
    for (const x of [-0.062, 0.062]) {
        m.box(black, [x, 0.995, 0.79], [0.03, 0.02, 0.02]);
        m.cone(dark, [x * 1.15, 1.04, 0.66], [x * 1.35, 1.19, 0.635], 0.05, 4, 0.55);
    }
    m.bind(s.rigid("jaw"));
    m.limb(pale, [0, 0.885, 0.74], [0, 0.865, 0.93], [0.065, 0.02], [0.035, 0.015]);

    // Legs: straight front legs, back legs with a bent hock; darker paws.
    for (const [side, x] of [["L", -0.11], ["R", 0.11]]) {
        m.bind(s.segment(`leg${side}F`, `knee${side}F`));
        m.limb(fur, [x, 0.58, 0.36], [x, 0.25, 0.38], [0.05, 0.06], [0.038, 0.045]);
        m.bind(s.segment(`knee${side}F`, null));
        m.limb(fur, [x, 0.25, 0.38], [x, 0.04, 0.37], [0.038, 0.045], [0.032, 0.038]);
        m.bind(s.rigid(`knee${side}F`));
        m.box(dark, [x, 0.025, 0.40], [0.075, 0.05, 0.11]);
    }
    for (const [side, x] of [["L", -0.12], ["R", 0.12]]) {
        m.bind(s.segment(`leg${side}B`, `hock${side}B`));
        m.limb(fur, [x, 0.64, -0.36], [x, 0.33, -0.30], [0.07, 0.10], [0.045, 0.06]);
        m.bind(s.segment(`hock${side}B`, `foot${side}B`));
        m.limb(fur, [x, 0.33, -0.30], [x, 0.16, -0.43], [0.045, 0.05], [0.034, 0.04]);
        m.bind(s.segment(`foot${side}B`, null));
        m.limb(fur, [x, 0.16, -0.43], [x, 0.04, -0.40], [0.034, 0.04], [0.032, 0.038]);
        m.bind(s.rigid(`foot${side}B`));
        m.box(dark, [x, 0.025, -0.37], [0.075, 0.05, 0.11]);
    }

    // Bushy tail hanging back and down, dark tip.
    m.bind(s.segment("tail", "tailTip"));
    m.limb(fur, [0, 0.77, -0.50], [0, 0.56, -0.82], [0.055, 0.055], [0.075, 0.075]);
    m.bind(s.segment("tailTip", null));
    m.limb(dark, [0, 0.56, -0.82], [0, 0.40, -0.96], [0.075, 0.075], [0.02, 0.02]);
    return { primitives: m.primitives(), rig: { joints: s.toGltf(), clips: wolfClips().map((c) => clipToGltf(s, c)) } };
}

function apeBeast() {
    const m = new MeshBuilder();
    const sk = apeSkeleton();
    const fur = m.material("ApeFur", "#3e3028");
    const skin = m.material("ApeSkin", "#6e5c51");
    const eyes = m.material("ApeEyes", "#0c0908", 0.5);

    // Short thick legs on broad feet.
    for (const [side, s] of [["L", -1], ["R", 1]]) {
        m.bind(sk.rigid(`ankle${side}`));
        m.box(skin, [s * 0.19, 0.04, 0.06], [0.17, 0.08, 0.30]);
        m.bind(sk.segment(`knee${side}`, `ankle${side}`));
        m.limb(fur, [s * 0.19, 0.06, 0.0], [s * 0.20, 0.32, 0.02], [0.08, 0.08], [0.09, 0.09]);
        m.bind(sk.segment(`thigh${side}`, `knee${side}`));
        m.limb(fur, [s * 0.20, 0.32, 0.02], [s * 0.17, 0.60, -0.02], [0.10, 0.10], [0.12, 0.12]);
    }
    m.bind(sk.rigid("hips"));
    m.ellipsoid(fur, [0, 0.64, -0.03], [0.29, 0.14, 0.20], 10, 6);

    // Big barrel torso leaning forward, a shoulder hump, a bare chest.
    m.bind(sk.between("hips", "spine"));
    m.ellipsoid(fur, [0, 0.98, 0.02], [0.33, 0.36, 0.25], 12, 8, 8);
    m.bind(sk.rigid("spine"));
    m.ellipsoid(fur, [0, 1.19, -0.02], [0.38, 0.14, 0.24], 12, 6);
    m.ellipsoid(skin, [0, 1.02, 0.19], [0.17, 0.18, 0.10], 10, 6, 8);

    // Long arms hanging to the knees, knuckles forward.
    for (const [side, s] of [["L", -1], ["R", 1]]) {
        m.bind(sk.segment(`shoulder${side}`, null));
        m.ellipsoid(fur, [s * 0.36, 1.17, 0.02], [0.12, 0.12, 0.12], 8, 6);
        m.bind(sk.segment(`shoulder${side}`, `elbow${side}`));
        m.limb(fur, [s * 0.40, 1.17, 0.03], [s * 0.43, 0.80, 0.08], [0.075, 0.09], [0.07, 0.08]);
        m.bind(sk.segment(`elbow${side}`, `hand${side}`));
        m.limb(fur, [s * 0.43, 0.80, 0.08], [s * 0.42, 0.38, 0.14], [0.075, 0.085], [0.06, 0.07]);
        m.bind(sk.rigid(`hand${side}`));
        m.box(skin, [s * 0.42, 0.30, 0.15], [0.12, 0.14, 0.15]);
    }

    // Head set low and forward: crest, bare face, heavy brow; the jaw hinges below the muzzle.
    m.bind(sk.rigid("head"));
    m.ellipsoid(fur, [0, 1.34, 0.12], [0.14, 0.15, 0.14], 10, 6);
    m.ellipsoid(fur, [0, 1.44, 0.07], [0.08, 0.06, 0.10], 8, 4);
    m.ellipsoid(skin, [0, 1.30, 0.21], [0.10, 0.10, 0.07], 10, 6);
    m.box(fur, [0, 1.372, 0.255], [0.20, 0.035, 0.05]);
    for (const x of [-0.045, 0.045])
        m.box(eyes, [x, 1.342, 0.272], [0.03, 0.02, 0.02]);
    m.bind(sk.rigid("jaw"));
    m.ellipsoid(skin, [0, 1.255, 0.255], [0.085, 0.055, 0.05], 8, 4);
    return { primitives: m.primitives(), rig: { joints: sk.toGltf(), clips: apeClips().map((c) => clipToGltf(sk, c)) } };
}

// A banner on a pole, 3.2 m tall: the cloth hangs from the pole's top towards +X (the game's
// right), in five strips along a chain of joints, and the clip "sway" (2 s) runs a wave down it.
function banner() {
    const m = new MeshBuilder();
    const s = new Skeleton();
    const wood = m.material("BannerPole", "#6b4a2f");
    const cloth = m.material("BannerCloth", "#b8242a", 1.0);
    const trim = m.material("BannerTrim", "#e8c547", 0.8);
    s.joint("pole", null, [0, 0, 0]);
    const strips = 5, width = 1.3, top = 3.0, drop = 0.9;
    for (let i = 0; i <= strips; i++)
        s.joint(`cloth${i}`, i === 0 ? "pole" : `cloth${i - 1}`, [0.06 + (width * i) / strips, top, 0]);
    m.bind(s.rigid("pole"));
    m.box(wood, [0, 1.6, 0], [0.09, 3.2, 0.09]);
    m.box(trim, [0, 3.22, 0], [0.14, 0.06, 0.14]);
    for (let i = 0; i < strips; i++) {
        const x0 = 0.06 + (width * i) / strips, x1 = 0.06 + (width * (i + 1)) / strips;
        m.bind(s.segment(`cloth${i}`, `cloth${i + 1}`));
        // The last strip ends in a swallowtail: its lower edge rises.
        const low1 = i === strips - 1 ? top - drop * 0.6 : top - drop;
        m.hexahedron(i % 2 ? trim : cloth, [
            [x0, top - drop, -0.01], [x1, low1, -0.01], [x1, low1, 0.01], [x0, top - drop, 0.01],
            [x0, top, -0.01], [x1, top, -0.01], [x1, top, 0.01], [x0, top, 0.01],
        ]);
    }
    const rotations = {};
    for (let i = 0; i < strips; i++)
        rotations[`cloth${i}`] = cycle(2.0, 8, (p) => [0, 14 * wave(p, -0.12 * i) + (i === 0 ? 10 : 0), 3 * wave(p, 0.25 - 0.12 * i)]);
    const clips = [{ name: "sway", duration: 2.0, rotations }];
    return { primitives: m.primitives(), rig: { joints: s.toGltf(), clips: clips.map((c) => clipToGltf(s, c)) } };
}

function box() {
    const m = new MeshBuilder();
    const mat = m.material("Box", "#a67c52");
    m.box(mat, [0, 0, 0], [1, 1, 1]);
    // Give each face the whole texture: UVs from the face's own axes.
    const prim = m.primitives()[0];
    for (let i = 0; i < prim.positions.length / 3; i++) {
        const [x, y, z] = prim.positions.slice(3 * i, 3 * i + 3);
        const [nx, ny] = prim.normals.slice(3 * i, 3 * i + 2);
        const [a, b] = Math.abs(ny) > 0.5 ? [x, z] : Math.abs(nx) > 0.5 ? [z, y] : [x, y];
        prim.uvs[2 * i] = a + 0.5;
        prim.uvs[2 * i + 1] = 0.5 - b;
    }
    return [prim];
}

// 200 m x 200 m at y = 0 in a 20 x 20 grid (so per-vertex effects still have vertices to work
// with); one texture repeat per 2 m.
function ground() {
    const m = new MeshBuilder();
    const mat = m.material("Grass", "#5c8a3a", 1.0);
    const size = 200, cells = 20, metresPerRepeat = 2;
    const vertices = [], triangles = [];
    for (let j = 0; j <= cells; j++) {
        for (let i = 0; i <= cells; i++) {
            const x = -size / 2 + (size * i) / cells;
            const z = size / 2 - (size * j) / cells;
            vertices.push({ p: [x, 0, z], n: [0, 1, 0], uv: [(x + size / 2) / metresPerRepeat, (size / 2 - z) / metresPerRepeat] });
        }
    }
    for (let j = 0; j < cells; j++) {
        for (let i = 0; i < cells; i++) {
            const a = j * (cells + 1) + i, b = a + 1, c = a + cells + 2, d = a + cells + 1;
            triangles.push([a, b, c], [a, c, d]);
        }
    }
    m.surface(mat, vertices, triangles);
    return m.primitives();
}

// Unit sphere, equirectangular UVs: u = (lng + 180) / 360, v = (90 - lat) / 180, and the point
// (lng, lat) at (cos lat sin lng, sin lat, -cos lat cos lng) in the game frame.
export const GLOBE_SEGMENTS = 64, GLOBE_RINGS = 32;
function globe() {
    const m = new MeshBuilder();
    const mat = m.material("Globe", "#ffffff", 0.8);
    const vertices = [], triangles = [];
    for (let j = 0; j <= GLOBE_RINGS; j++) {
        for (let i = 0; i <= GLOBE_SEGMENTS; i++) {
            let u = i / GLOBE_SEGMENTS;
            const v = j / GLOBE_RINGS;
            // At the poles every column meets in one point; give each its segment's middle u.
            if (j === 0 || j === GLOBE_RINGS)
                u = (i + 0.5) / GLOBE_SEGMENTS;
            const lng = (u * 360 - 180) * Math.PI / 180;
            const lat = (90 - v * 180) * Math.PI / 180;
            const p = [Math.cos(lat) * Math.sin(lng), Math.sin(lat), -Math.cos(lat) * Math.cos(lng)];
            vertices.push({ p, n: p, uv: [u, v] });
        }
    }
    const row = GLOBE_SEGMENTS + 1;
    for (let j = 0; j < GLOBE_RINGS; j++) {
        for (let i = 0; i < GLOBE_SEGMENTS; i++) {
            const a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            if (j !== 0)
                triangles.push([a, b, c]);
            if (j !== GLOBE_RINGS - 1)
                triangles.push([a, c, d]);
        }
    }
    m.surface(mat, vertices, triangles);
    return m.primitives();
}

// Map pin: tip at the origin, a cone up +Y into a round head; 0.15 m tall in all.
function locatorMarker() {
    const m = new MeshBuilder();
    const red = m.material("Marker", "#d62828", 0.6);
    m.cone(red, [0, 0.085, 0], [0, 0, 0], 0.026, 12);
    m.ellipsoid(red, [0, 0.108, 0], [0.042, 0.042, 0.042], 12, 8);
    return m.primitives();
}

// The hare, the wolf's prey: 0.85 m to its ear tips, in a capsule of radius 0.35 m and height
// 0.9 m; long hind legs, a pale belly and a white scut.
function hare() {
    const m = new MeshBuilder();
    const s = hareSkeleton();
    const fur = m.material("HareFur", "#9a7b56");
    const pale = m.material("HarePale", "#e6dccb");
    const dark = m.material("HareDark", "#3b2f25", 0.6);

    m.bind(s.between("spine", "chest"));
    m.ellipsoid(fur, [0, 0.32, -0.04], [0.14, 0.15, 0.27], 10, 6);
    m.ellipsoid(pale, [0, 0.25, 0.0], [0.10, 0.08, 0.20], 8, 6);
    m.bind(s.rigid("chest"));
    m.ellipsoid(fur, [0, 0.36, 0.15], [0.12, 0.13, 0.13], 8, 6);

    m.bind(s.rigid("head"));
    m.ellipsoid(fur, [0, 0.47, 0.29], [0.075, 0.075, 0.10], 8, 6);
    m.ellipsoid(pale, [0, 0.445, 0.37], [0.04, 0.035, 0.04], 6, 4);
    m.box(dark, [0, 0.455, 0.405], [0.025, 0.02, 0.02]);
    for (const x of [-0.05, 0.05])
        m.box(dark, [x, 0.49, 0.33], [0.02, 0.025, 0.025]);
    for (const [side, x] of [["L", -0.045], ["R", 0.045]]) {
        m.bind(s.rigid(`ear${side}`));
        m.limb(fur, [x, 0.53, 0.27], [x * 1.4, 0.80, 0.23], [0.022, 0.035], [0.012, 0.02]);
        m.cone(dark, [x * 1.4, 0.78, 0.23], [x * 1.45, 0.84, 0.225], 0.016, 4);
    }

    for (const [side, x] of [["L", -0.07], ["R", 0.07]]) {
        m.bind(s.segment(`leg${side}F`, null));
        m.limb(fur, [x, 0.30, 0.20], [x, 0.02, 0.23], [0.028, 0.03], [0.02, 0.022]);
        m.box(pale, [x, 0.015, 0.25], [0.04, 0.03, 0.06]);
    }
    for (const [side, x] of [["L", -0.09], ["R", 0.09]]) {
        m.bind(s.segment(`leg${side}B`, `foot${side}B`));
        m.ellipsoid(fur, [x, 0.21, -0.17], [0.06, 0.12, 0.10], 8, 6);
        m.bind(s.segment(`foot${side}B`, null));
        m.limb(fur, [x, 0.10, -0.22], [x, 0.02, -0.14], [0.03, 0.03], [0.025, 0.025]);
        m.box(pale, [x, 0.015, -0.08], [0.05, 0.03, 0.16]);
    }
    m.bind(s.rigid("tail"));
    m.ellipsoid(pale, [0, 0.35, -0.31], [0.05, 0.05, 0.04], 6, 4);
    return { primitives: m.primitives(), rig: { joints: s.toGltf(), clips: hareClips().map((c) => clipToGltf(s, c)) } };
}

// The ape's targets, whole and broken. A crate of 1.2 m: planks round a frame; broken, its
// planks lie splayed on the ground round a low stump of the frame.
function crate() {
    const m = new MeshBuilder();
    const wood = m.material("CrateWood", "#a8743f");
    const frame = m.material("CrateFrame", "#6e4524");
    m.box(wood, [0, 0.6, 0], [1.1, 1.1, 1.1]);
    for (const [x, z] of [[-0.55, -0.55], [0.55, -0.55], [-0.55, 0.55], [0.55, 0.55]])
        m.box(frame, [x, 0.6, z], [0.12, 1.2, 0.12]);
    for (const y of [0.06, 1.14]) {
        m.box(frame, [0, y, -0.55], [1.2, 0.12, 0.12]);
        m.box(frame, [0, y, 0.55], [1.2, 0.12, 0.12]);
        m.box(frame, [-0.55, y, 0], [0.12, 0.12, 1.2]);
        m.box(frame, [0.55, y, 0], [0.12, 0.12, 1.2]);
    }
    return m.primitives();
}

function crateBroken() {
    const m = new MeshBuilder();
    const wood = m.material("CrateWood", "#a8743f");
    const frame = m.material("CrateFrame", "#6e4524");
    // Planks: [x, z, yaw] lying flat, some leaning on others.
    const planks = [[-0.9, 0.2, 20], [0.8, -0.3, -35], [0.1, 0.95, 80], [-0.3, -0.9, 110], [0.95, 0.6, 55], [-0.7, -0.5, -60]];
    for (const [x, z, yaw] of planks) {
        const r = (yaw * Math.PI) / 180, c = Math.cos(r), s = Math.sin(r);
        const half = [0.55 * c, 0.55 * s], w = [-0.12 * s, 0.12 * c];
        const lo = 0.0, hi = 0.06;
        const p = (a, b, y) => [x + a * half[0] + b * w[0], y, z + a * half[1] + b * w[1]];
        m.hexahedron(wood, [p(-1, -1, lo), p(1, -1, lo), p(1, 1, lo), p(-1, 1, lo), p(-1, -1, hi), p(1, -1, hi), p(1, 1, hi), p(-1, 1, hi)]);
    }
    m.box(frame, [0, 0.06, 0], [1.2, 0.12, 0.12]);
    m.box(frame, [0.1, 0.06, 0.1], [0.12, 0.12, 1.1]);
    m.box(frame, [-0.55, 0.25, -0.55], [0.12, 0.5, 0.12]);
    m.box(frame, [0.55, 0.15, 0.55], [0.12, 0.3, 0.12]);
    m.box(wood, [0.3, 0.2, -0.5], [0.5, 0.4, 0.08]);
    return m.primitives();
}

// A totem of 2.4 m: three carved blocks on a post, a beak and wings on the top one; broken, the
// post stands cut at knee height and the blocks lie tumbled beside it.
function totemBlocks(m, paint, place) {
    const [wood, red, teal, black] = paint;
    place([0, 0.5, 0], -1, (c) => m.box(wood, c([0, 0, 0]), [0.62, 0.9, 0.62]));
    const faces = [[red, 0.45], [teal, 1.25], [red, 2.05]];
    faces.forEach(([colour, y], i) => {
        place([0, y, 0], i, (c) => {
            m.box(colour, c([0, 0, 0]), [0.72, 0.72, 0.72]);
            for (const x of [-0.17, 0.17])
                m.box(black, c([x, 0.12, 0.37]), [0.14, 0.1, 0.04]);
            m.box(black, c([0, -0.16, 0.37]), [0.36, 0.06, 0.04]);
            if (i === 2) {
                m.cone(teal, c([0, 0.02, 0.36]), c([0, -0.05, 0.62]), 0.09, 4);
                for (const s of [-1, 1])
                    m.box(wood, c([s * 0.5, 0.1, 0]), [0.3, 0.08, 0.4]);
            }
        });
    });
}

function totem() {
    const m = new MeshBuilder();
    const paint = [m.material("TotemWood", "#7a5a3a"), m.material("TotemRed", "#b03a2e"), m.material("TotemTeal", "#2f7f7a"), m.material("TotemBlack", "#1a1614", 0.6)];
    totemBlocks(m, paint, (centre, i, draw) => draw((p) => [centre[0] + p[0], centre[1] + p[1], centre[2] + p[2]]));
    return m.primitives();
}

function totemBroken() {
    const m = new MeshBuilder();
    const paint = [m.material("TotemWood", "#7a5a3a"), m.material("TotemRed", "#b03a2e"), m.material("TotemTeal", "#2f7f7a"), m.material("TotemBlack", "#1a1614", 0.6)];
    const [wood] = paint;
    m.box(wood, [0, 0.25, 0], [0.62, 0.5, 0.62]);
    // Each block tumbled onto a side: turned 90 degrees about a horizontal axis, lying beside the stump.
    const lying = [[[0.9, 0.37, 0.3], "x"], [[-0.8, 0.37, 0.9], "z"], [[0.2, 0.37, -1.1], "x"]];
    totemBlocks(m, paint, (centre, i, draw) => {
        if (i < 0) return; // the post is the stump
        const [at, axis] = lying[i];
        draw((p) => axis === "x" ? [at[0] + p[0], at[1] - p[2], at[2] + p[1]] : [at[0] + p[1], at[1] - p[0], at[2] + p[2]]);
    });
    return m.primitives();
}

const models = { Wolf: wolf, ApeBeast: apeBeast, Banner: banner, Box: box, Ground: ground, Globe: globe, LocatorMarker: locatorMarker, Hare: hare, Crate: crate, CrateBroken: crateBroken, Totem: totem, TotemBroken: totemBroken };

writeModels(outDir, models);
