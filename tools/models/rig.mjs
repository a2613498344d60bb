// Skeletons, skin weights and keyframed clips for the creatures, authored in the game's frame
// (left-handed, X right, Y up, Z forward; Euler angles in degrees, applied Z, then X, then Y)
// and handed to the glb writer in glTF's frame.
//
// Mirroring X maps a rotation R of the game frame to M R M in glTF's (M = diag(-1, 1, 1)): the
// quaternion (w, x, y, z) becomes (w, x, -y, -z). Seen from the game: a positive pitch (X) tilts
// a joint's forward axis down and swings a hanging limb backwards; a positive yaw (Y) turns it
// right; a positive roll (Z) swings a hanging limb out to +X (the creature's right).

import { v3 } from "./mesh.mjs";

const rad = (deg) => (deg * Math.PI) / 180;

function quatMul(a, b) {
    const [aw, ax, ay, az] = a, [bw, bx, by, bz] = b;
    return [
        aw * bw - ax * bx - ay * by - az * bz,
        aw * bx + ax * bw + ay * bz - az * by,
        aw * by - ax * bz + ay * bw + az * bx,
        aw * bz + ax * by - ay * bx + az * bw,
    ];
}

// Game-frame Euler angles [pitch X, yaw Y, roll Z] to a game-frame quaternion [w, x, y, z].
export function eulerQuat([pitch, yaw, roll]) {
    const axis = (i, deg) => {
        const q = [Math.cos(rad(deg) / 2), 0, 0, 0];
        q[1 + i] = Math.sin(rad(deg) / 2);
        return q;
    };
    return quatMul(axis(1, yaw), quatMul(axis(0, pitch), axis(2, roll)));
}

// glTF stores quaternions as [x, y, z, w].
const gltfQuat = ([w, x, y, z]) => [x, -y, -z, w];

export class Skeleton {
    constructor() {
        this.joints = []; // {name, parent, position (game frame, model space)}
    }
    joint(name, parent, position) {
        const p = parent === null ? -1 : this.index(parent);
        this.joints.push({ name, parent: p, position });
        return this.joints.length - 1;
    }
    index(name) {
        const i = this.joints.findIndex((j) => j.name === name);
        if (i < 0)
            throw new Error(`no joint ${name}`);
        return i;
    }
    // The rest pose: each joint's translation from its parent, no rotation.
    localTranslation(i) {
        const j = this.joints[i];
        const parent = j.parent < 0 ? [0, 0, 0] : this.joints[j.parent].position;
        return v3.sub(j.position, parent);
    }

    // Weights for a vertex of a part that moves with one joint.
    rigid(name) {
        const j = this.index(name);
        return () => [[j, 1]];
    }
    // Weights for a limb from joint `name` towards its child `child`: it moves with `name`,
    // blending half into the parent at its root and half into the child at its tip so that the
    // skin stays joined where a joint bends.
    segment(name, child) {
        const j = this.index(name);
        const parent = this.joints[j].parent;
        const c = child ? this.index(child) : -1;
        const a = this.joints[j].position;
        const b = c >= 0 ? this.joints[c].position : null;
        return (p) => {
            if (!b)
                return [[j, 1]];
            const axis = v3.sub(b, a);
            const t = Math.min(1, Math.max(0, v3.dot(v3.sub(p, a), axis) / v3.dot(axis, axis)));
            const smooth = (e0, e1, x) => {
                const u = Math.min(1, Math.max(0, (x - e0) / (e1 - e0)));
                return u * u * (3 - 2 * u);
            };
            const toChild = 0.5 * smooth(0.65, 1.0, t);
            const toParent = parent >= 0 ? 0.5 * (1 - smooth(0.0, 0.35, t)) : 0;
            const w = [[j, 1 - toChild - toParent]];
            if (toChild > 0)
                w.push([c, toChild]);
            if (toParent > 0)
                w.push([parent, toParent]);
            return w;
        };
    }

    // Weights for a part that bends between two joints: all `a` at `a`'s joint, all `b` at `b`'s,
    // blended smoothly over the middle half of the way between them.
    between(a, b) {
        const ja = this.index(a), jb = this.index(b);
        const pa = this.joints[ja].position, pb = this.joints[jb].position;
        return (p) => {
            const axis = v3.sub(pb, pa);
            const t = Math.min(1, Math.max(0, v3.dot(v3.sub(p, pa), axis) / v3.dot(axis, axis)));
            const u = Math.min(1, Math.max(0, (t - 0.25) / 0.5));
            const wb = u * u * (3 - 2 * u);
            return [[ja, 1 - wb], [jb, wb]];
        };
    }

    // What the glb writer takes: joint nodes in glTF's frame and inverse bind matrices
    // (column-major 4x4; the rest pose has no rotation, so each is a translation).
    toGltf() {
        return this.joints.map((j, i) => {
            const t = this.localTranslation(i);
            const world = j.position;
            return {
                name: j.name,
                parent: j.parent,
                translation: [-t[0], t[1], t[2]],
                inverseBind: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, world[0], -world[1], -world[2], 1],
            };
        });
    }
}

// A clip from keys authored per joint:
//   { name, duration, rotations: { joint: [[t, [pitch, yaw, roll]], ...] },
//     translations: { joint: [[t, [dx, dy, dz]], ...] } }   (offsets from the rest translation)
// Times are seconds; a looping clip repeats its first key at `duration`. Every channel is LINEAR
// unless the clip says `step: [joint, ...]` (those rotation channels hold each key until the next).
export function clipToGltf(skeleton, clip) {
    const channels = [];
    for (const [name, keys] of Object.entries(clip.rotations ?? {})) {
        const j = skeleton.index(name);
        channels.push({
            joint: j,
            path: "rotation",
            interpolation: (clip.step ?? []).includes(name) ? "STEP" : "LINEAR",
            times: keys.map(([t]) => t),
            values: keys.flatMap(([, e]) => gltfQuat(eulerQuat(e))),
        });
    }
    for (const [name, keys] of Object.entries(clip.translations ?? {})) {
        const j = skeleton.index(name);
        const rest = skeleton.localTranslation(j);
        channels.push({
            joint: j,
            path: "translation",
            interpolation: "LINEAR",
            times: keys.map(([t]) => t),
            values: keys.flatMap(([, d]) => {
                const p = v3.add(rest, d);
                return [-p[0], p[1], p[2]];
            }),
        });
    }
    for (const c of channels) {
        if (c.times[c.times.length - 1] > clip.duration + 1e-6)
            throw new Error(`${clip.name}: a key after the clip's end`);
    }
    return { name: clip.name, channels };
}

// Keys of a periodic motion: `f(phase)` (phase 0..1) sampled at `n` even steps over `duration`,
// the last key equal to the first so that the loop closes.
export function cycle(duration, n, f) {
    const keys = [];
    for (let i = 0; i <= n; i++) {
        const phase = (i % n) / n;
        keys.push([(duration * i) / n, f(phase)]);
    }
    return keys;
}

export const wave = (phase, shift = 0) => Math.sin(2 * Math.PI * (phase + shift));
