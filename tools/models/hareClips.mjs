// The hare's skeleton and clips, the prey of the wolf's level. Angles are [pitch, yaw, roll] in
// degrees in the game frame (see rig.mjs): a negative pitch swings a leg forward, a positive one
// back; a positive pitch on the head lowers the nose; a negative one on an ear lays it back.
//
// The controller asset assets/animation/Hare.controller.json names these clips, one per state
// the prey writes: graze 0, hop 1 (wandering), flee 2, hit 3, down 4.

import { Skeleton, cycle, wave } from "./rig.mjs";

export function hareSkeleton() {
    const s = new Skeleton();
    s.joint("root", null, [0, 0, 0]);
    s.joint("spine", "root", [0, 0.30, -0.16]);
    s.joint("chest", "spine", [0, 0.34, 0.14]);
    s.joint("head", "chest", [0, 0.46, 0.26]);
    for (const [side, x] of [["L", -0.045], ["R", 0.045]])
        s.joint(`ear${side}`, "head", [x, 0.58, 0.27]);
    for (const [side, x] of [["L", -0.07], ["R", 0.07]])
        s.joint(`leg${side}F`, "chest", [x, 0.28, 0.20]);
    for (const [side, x] of [["L", -0.09], ["R", 0.09]]) {
        s.joint(`leg${side}B`, "spine", [x, 0.30, -0.16]);
        s.joint(`foot${side}B`, `leg${side}B`, [x, 0.10, -0.22]);
    }
    s.joint("tail", "spine", [0, 0.34, -0.30]);
    return s;
}

const still = (duration, e) => [[0, e], [duration, e]];

export function hareClips() {
    const clips = [];
    // 0: nose in the grass, nibbling, the ears turning now and then.
    clips.push({
        name: "graze", duration: 2.4,
        rotations: {
            chest: still(2.4, [10, 0, 0]),
            head: cycle(2.4, 12, (p) => [38 + 5 * wave(6 * p), 4 * wave(p), 0]),
            earL: cycle(2.4, 8, (p) => [-15 + 10 * wave(p), 0, -8]),
            earR: cycle(2.4, 8, (p) => [-15 + 10 * wave(p, 0.3), 0, 8]),
            legLF: still(2.4, [-8, 0, 0]), legRF: still(2.4, [-8, 0, 0]),
        },
        translations: { root: still(2.4, [0, -0.03, 0]) },
    });
    // 1: unhurried hops, both hind feet together.
    clips.push({
        name: "hop", duration: 0.6,
        rotations: {
            spine: cycle(0.6, 8, (p) => [-8 * wave(p), 0, 0]),
            legLB: cycle(0.6, 8, (p) => [30 * wave(p), 0, 0]),
            legRB: cycle(0.6, 8, (p) => [30 * wave(p), 0, 0]),
            legLF: cycle(0.6, 8, (p) => [-25 * wave(p, 0.2), 0, 0]),
            legRF: cycle(0.6, 8, (p) => [-25 * wave(p, 0.2), 0, 0]),
            head: cycle(0.6, 8, (p) => [4 * wave(p, 0.25), 0, 0]),
            earL: still(0.6, [-20, 0, -6]), earR: still(0.6, [-20, 0, 6]),
        },
        translations: { root: cycle(0.6, 8, (p) => [0, 0.09 * Math.max(0, wave(p)), 0]) },
    });
    // 2: flat out, stretched long and gathered in turn, ears laid back.
    clips.push({
        name: "flee", duration: 0.36,
        rotations: {
            spine: cycle(0.36, 8, (p) => [-14 * wave(p), 0, 0]),
            chest: cycle(0.36, 8, (p) => [10 * wave(p), 0, 0]),
            legLB: cycle(0.36, 8, (p) => [55 * wave(p), 0, 0]),
            legRB: cycle(0.36, 8, (p) => [55 * wave(p, 0.05), 0, 0]),
            footLB: cycle(0.36, 8, (p) => [-30 * Math.max(0, wave(p, 0.25)), 0, 0]),
            footRB: cycle(0.36, 8, (p) => [-30 * Math.max(0, wave(p, 0.3)), 0, 0]),
            legLF: cycle(0.36, 8, (p) => [-50 * wave(p, 0.45), 0, 0]),
            legRF: cycle(0.36, 8, (p) => [-50 * wave(p, 0.5), 0, 0]),
            head: still(0.36, [-10, 0, 0]),
            earL: still(0.36, [-70, 0, -10]), earR: still(0.36, [-70, 0, 10]),
        },
        translations: { root: cycle(0.36, 8, (p) => [0, 0.16 * Math.max(0, wave(p)) + 0.02, 0]) },
    });
    // 3: struck: thrown up and over to its side, legs kicking.
    clips.push({
        name: "hit", duration: 0.6,
        rotations: {
            root: [[0, [0, 0, 0]], [0.15, [-20, 0, 35]], [0.45, [0, 0, 82]], [0.6, [0, 0, 85]]],
            head: [[0, [0, 0, 0]], [0.12, [-35, 0, 0]], [0.6, [-10, 0, 0]]],
            legLB: [[0, [0, 0, 0]], [0.2, [50, 0, 0]], [0.4, [-20, 0, 0]], [0.6, [20, 0, 0]]],
            legRB: [[0, [0, 0, 0]], [0.2, [40, 0, 0]], [0.4, [-10, 0, 0]], [0.6, [25, 0, 0]]],
            legLF: [[0, [0, 0, 0]], [0.2, [-40, 0, 0]], [0.6, [-20, 0, 0]]],
            legRF: [[0, [0, 0, 0]], [0.2, [-30, 0, 0]], [0.6, [-25, 0, 0]]],
            earL: [[0, [0, 0, 0]], [0.2, [-60, 0, -20]], [0.6, [-40, 0, -30]]],
            earR: [[0, [0, 0, 0]], [0.2, [-60, 0, 20]], [0.6, [-40, 0, 30]]],
        },
        translations: { root: [[0, [0, 0, 0]], [0.15, [0, 0.25, 0]], [0.45, [0, 0.1, 0]], [0.6, [0, 0.1, 0]]] },
    });
    // 4: caught: lying on its side, still.
    clips.push({
        name: "down", duration: 1.0,
        rotations: {
            root: still(1.0, [0, 0, 85]),
            head: still(1.0, [-10, 0, 0]),
            legLB: still(1.0, [20, 0, 0]), legRB: still(1.0, [25, 0, 0]),
            legLF: still(1.0, [-20, 0, 0]), legRF: still(1.0, [-25, 0, 0]),
            earL: still(1.0, [-40, 0, -30]), earR: still(1.0, [-40, 0, 30]),
        },
        translations: { root: still(1.0, [0, 0.1, 0]) },
    });
    return clips;
}
