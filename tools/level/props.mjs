#!/usr/bin/env node
// Writes the level props into assets/models/ as glTF 2.0 binaries, with the mesh builder and
// writer of ../models (same frames and conventions; see ../models/README.md): the level's
// ground, the fences that bound it, a ramp and the strip of trodden earth
// that marks the clear run ahead of the creature's start, and the levels' trees and rocks baked
// (pines and boulders) into one model each from layout.py's placements.json. Our own shapes
// and colours.
//
// Usage: node props.mjs [--check]   (--check: exit 1 if a checked-in model differs)
// Run layout.py first when the layout changed: it writes placements.json.

import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { MeshBuilder } from "../models/mesh.mjs";
import { writeModels } from "../models/writeModels.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const outDir = resolve(here, "../../assets/models");

// A flat rectangle at y = 0, `sizeX` x `sizeZ` metres, as one quad (a flat face is lit alike all
// over, and an edge between cells would cost a multisampled picture the coverage of both its
// triangles along it, for nothing to see); one texture repeat per 2 m; facing up.
function flat(name, colour, sizeX, sizeZ) {
    const m = new MeshBuilder();
    const mat = m.material(name, colour, 1.0);
    const corner = (x, z) => ({ p: [x, 0, z], n: [0, 1, 0], uv: [(x + sizeX / 2) / 2, (sizeZ / 2 - z) / 2] });
    const vertices = [
        corner(-sizeX / 2, sizeZ / 2),
        corner(sizeX / 2, sizeZ / 2),
        corner(-sizeX / 2, -sizeZ / 2),
        corner(sizeX / 2, -sizeZ / 2),
    ];
    m.surface(mat, vertices, [[0, 1, 3], [0, 3, 2]]);
    return m.primitives();
}

// 600 m x 600 m: well past the fences (at most 160 m from the middle), so the ground reaches
// the horizon whichever way the camera looks over them.
const levelGround = () => flat("Meadow", "#5f8d3c", 600, 600);

// The clear run: 3 m wide, 150 m long, centred on the origin (the scene lifts it a little
// above the ground and puts it ahead of the start).
const runPath = () => flat("TroddenEarth", "#8f8558", 3, 150);

// A post-and-rail fence along X, `length` metres, centred on the origin, standing on y = 0:
// posts every 2.5 m, two rails.
function fence(length) {
    return () => {
        const m = new MeshBuilder();
        const wood = m.material("FenceWood", "#8a6842", 0.95);
        const posts = Math.round(length / 2.5);
        for (let i = 0; i <= posts; i++)
            m.box(wood, [-length / 2 + (length * i) / posts, 0.8, 0], [0.2, 1.6, 0.2]);
        for (const y of [0.55, 1.2])
            m.box(wood, [0, y, 0], [length, 0.12, 0.08]);
        return m.primitives();
    };
}

// A pine: a tapered trunk and three stacked cones of needles; 5.4 m tall, 1.6 m in radius.
function tree() {
    const m = new MeshBuilder();
    const bark = m.material("Bark", "#6b4a2f", 1.0);
    const needles = m.material("Needles", "#2f5d34", 0.9);
    m.limb(bark, [0, 0, 0], [0, 2.2, 0], [0.18, 0.18], [0.11, 0.11]);
    m.cone(needles, [0, 1.4, 0], [0, 3.6, 0], 1.6, 9);
    m.cone(needles, [0, 2.4, 0], [0, 4.5, 0], 1.25, 9);
    m.cone(needles, [0, 3.4, 0], [0, 5.4, 0], 0.85, 9);
    return m.primitives();
}

// A boulder: a faceted, lopsided ellipsoid sunk into the ground; about 2.4 x 1.2 x 2 m above it.
function rock() {
    const m = new MeshBuilder();
    const stone = m.material("Stone", "#8a8680", 0.95);
    m.ellipsoid(stone, [0, 0.3, 0], [1.2, 0.9, 1.0], 7, 5, 8);
    return m.primitives();
}

// A unit ramp, the shape a RampCollider stands for: the box x, y, z in -0.5..0.5 whose top
// rises from the bottom at z = -0.5 to the full height at z = +0.5. The scene scales it.
function ramp() {
    const m = new MeshBuilder();
    const stone = m.material("RampStone", "#a39171", 0.95);
    m.hexahedron(stone, [
        [-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0.5, -0.5, 0.5], [-0.5, -0.5, 0.5],
        [-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0.5, 0.5, 0.5], [-0.5, 0.5, 0.5],
    ]);
    return m.primitives();
}

// Every tree and every rock of the levels baked into one model each, from the placements the
// layout tool wrote ([x, z, yaw degrees, scale] in the level's frame): one draw for all trees.
const placements = JSON.parse(readFileSync(join(here, "placements.json"), "utf8"));

// The primitives of `build` turned by `yaw` about Y, scaled by `s` and moved to (x, 0, z), all
// merged per material. Positions and normals arrive in glTF's frame (x negated).
function baked(build, places) {
    const merged = new Map();
    for (const [x, z, yaw, s] of places) {
        const c = Math.cos((yaw * Math.PI) / 180), sn = Math.sin((yaw * Math.PI) / 180);
        // Game frame: a positive yaw turns +Z towards +X.
        const turn = (gx, gz) => [gx * c + gz * sn, -gx * sn + gz * c];
        for (const p of build()) {
            let m = merged.get(p.material.name);
            if (!m) {
                m = { material: p.material, positions: [], normals: [], uvs: [], indices: [] };
                merged.set(p.material.name, m);
            }
            const base = m.positions.length / 3;
            for (let i = 0; i < p.positions.length / 3; i++) {
                const [px, py, pz] = [-p.positions[3 * i], p.positions[3 * i + 1], p.positions[3 * i + 2]];
                const [tx, tz] = turn(px * s, pz * s);
                m.positions.push(-(tx + x), py * s, tz + z);
                const [nx, ny, nz] = [-p.normals[3 * i], p.normals[3 * i + 1], p.normals[3 * i + 2]];
                const [rx, rz] = turn(nx, nz);
                m.normals.push(-rx, ny, rz);
                m.uvs.push(p.uvs[2 * i], p.uvs[2 * i + 1]);
            }
            for (const index of p.indices)
                m.indices.push(base + index);
        }
    }
    return [...merged.values()].map((m) => ({
        material: m.material,
        positions: Float32Array.from(m.positions),
        normals: Float32Array.from(m.normals),
        uvs: Float32Array.from(m.uvs),
        indices: Uint32Array.from(m.indices),
    }));
}

const models = {
    LevelGround: levelGround,
    RunPath: runPath,
    Fence250: fence(250),
    Fence260: fence(260),
    LevelTrees: () => baked(tree, placements.trees),
    LevelRocks: () => baked(rock, placements.rocks),
    Ramp: ramp,
};

writeModels(outDir, models);
