// The wolf's skeleton and clips. Angles are [pitch, yaw, roll] in degrees in the game frame (see
// rig.mjs): a negative pitch swings a leg forward, a positive one back; a positive pitch on the
// head lowers the snout, on the jaw opens the mouth, on the tail raises it.
//
// The controller asset assets/animation/Wolf.controller.json names these clips; one per action
// code: bite 3, swipe 4, howl 5, kick 6, jump 7, pounce 10, rear 11, dig 12, shake 13.

import { Skeleton, cycle, wave } from "./rig.mjs";
import { plantedGait } from "./gait.mjs";

export function wolfSkeleton() {
    const s = new Skeleton();
    s.joint("root", null, [0, 0, 0]);
    s.joint("spine", "root", [0, 0.66, -0.30]);
    s.joint("chest", "spine", [0, 0.68, 0.28]);
    s.joint("neck", "chest", [0, 0.74, 0.44]);
    s.joint("head", "neck", [0, 0.93, 0.64]);
    s.joint("jaw", "head", [0, 0.90, 0.74]);
    for (const [side, x] of [["L", -0.11], ["R", 0.11]]) {
        s.joint(`leg${side}F`, "chest", [x, 0.58, 0.36]);
        s.joint(`knee${side}F`, `leg${side}F`, [x, 0.25, 0.38]);
    }
    for (const [side, x] of [["L", -0.12], ["R", 0.12]]) {
        s.joint(`leg${side}B`, "spine", [x, 0.64, -0.36]);
        s.joint(`hock${side}B`, `leg${side}B`, [x, 0.33, -0.30]);
        s.joint(`foot${side}B`, `hock${side}B`, [x, 0.16, -0.43]);
    }
    s.joint("tail", "spine", [0, 0.77, -0.50]);
    s.joint("tailTip", "tail", [0, 0.56, -0.82]);
    return s;
}

// Legs of a four-beat walk or a gallop: each leg swings by `amp` with its phase, the lower joint
// folding while the leg comes forward.
function legs(duration, n, amp, fold, phases) {
    const r = {};
    for (const [leg, shift] of Object.entries(phases)) {
        const front = leg.endsWith("F");
        const side = leg.slice(3, 4);
        r[leg] = cycle(duration, n, (p) => [-amp * wave(p, shift), 0, 0]);
        const lower = front ? `knee${side}F` : `hock${side}B`;
        r[lower] = cycle(duration, n, (p) => [(front ? 1 : -1) * fold * Math.max(0, wave(p, shift + 0.25)), 0, 0]);
    }
    return r;
}

const still = (duration, e) => [[0, e], [duration, e]];

// The ground speeds (m/s) at which the walk and the battle run keep their paws planted: the
// wolf's walk and battle run at full stick.
export const WOLF_STRIDE = { walk: 6, battleRun: 21 };

// The four legs' paths for plantedGait, from the skeleton's rest places (y, z).
function wolfGait(strideSpeed, duty, reach, lift, phases) {
    const legs = [];
    for (const side of ["L", "R"]) {
        legs.push({ upper: `leg${side}F`, lower: `knee${side}F`, hip: [0.58, 0.36], joint: [0.25, 0.38], paw: [0, 0.38], phase: phases[`leg${side}F`], bend: 1 });
        legs.push({ upper: `leg${side}B`, lower: `hock${side}B`, hip: [0.64, -0.36], joint: [0.33, -0.30], paw: [0, -0.43], phase: phases[`leg${side}B`], bend: -1 });
    }
    return plantedGait({ legs, strideSpeed, duty, reach, lift, drop: 0.08 });
}

export function wolfClips() {
    const clips = [];
    clips.push({
        name: "idle", duration: 2.0,
        rotations: {
            chest: cycle(2.0, 8, (p) => [2 * wave(p), 0, 0]),
            head: cycle(2.0, 8, (p) => [4 + 3 * wave(p, 0.25), 12 * wave(p), 0]),
            tail: cycle(2.0, 8, (p) => [8, 10 * wave(p), 0]),
        },
    });
    // Walk (a trot) and battle run (a gallop): paws planted on the ground, played at the
    // rate the ground speed asks (WOLF_STRIDE below is each one's "strideSpeed" in
    // assets/animation/Wolf.controller.json).
    const walk = wolfGait(WOLF_STRIDE.walk, 0.35, 0.2, 0.07, { legLF: 0, legRB: 0.05, legRF: 0.5, legLB: 0.55 });
    clips.push({
        name: "walk", duration: walk.duration,
        rotations: {
            ...walk.rotations,
            head: cycle(walk.duration, 8, (p) => [6 + 4 * wave(p, 0.1), 0, 0]),
            tail: cycle(walk.duration, 8, (p) => [12, 12 * wave(p), 0]),
        },
        translations: walk.translations,
    });
    const run = wolfGait(WOLF_STRIDE.battleRun, 0.22, 0.22, 0.1, { legLF: 0, legRF: 0.08, legLB: 0.5, legRB: 0.58 });
    clips.push({
        name: "battleRun", duration: run.duration,
        rotations: {
            ...run.rotations,
            neck: cycle(run.duration, 8, (p) => [20 - 6 * wave(p, 0.25), 0, 0]),
            head: still(run.duration, [10, 0, 0]),
            jaw: still(run.duration, [18, 0, 0]),
            tail: cycle(run.duration, 8, (p) => [45 + 8 * wave(p), 0, 0]),
        },
        translations: run.translations,
    });
    clips.push({
        name: "battleIdle", duration: 1.0,
        rotations: {
            spine: still(1.0, [6, 0, 0]),
            legLB: still(1.0, [-18, 0, 0]), legRB: still(1.0, [-18, 0, 0]),
            hockLB: still(1.0, [25, 0, 0]), hockRB: still(1.0, [25, 0, 0]),
            legLF: still(1.0, [-10, 0, 0]), legRF: still(1.0, [-10, 0, 0]),
            neck: cycle(1.0, 4, (p) => [28 + 3 * wave(p), 0, 0]),
            head: still(1.0, [8, 0, 0]),
            jaw: cycle(1.0, 4, (p) => [14 + 6 * wave(p), 0, 0]),
            tail: cycle(1.0, 4, (p) => [55, 6 * wave(p), 0]),
        },
        translations: { root: still(1.0, [0, -0.08, 0]) },
    });
    // 3: a lunge and a snap of the jaws.
    clips.push({
        name: "bite", duration: 0.6,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.12, [-6, 0, 0]], [0.28, [10, 0, 0]], [0.6, [0, 0, 0]]],
            neck: [[0, [0, 0, 0]], [0.12, [-25, 0, 0]], [0.28, [30, 0, 0]], [0.6, [0, 0, 0]]],
            head: [[0, [0, 0, 0]], [0.12, [-15, 0, 0]], [0.28, [10, 0, 0]], [0.6, [0, 0, 0]]],
            jaw: [[0, [0, 0, 0]], [0.14, [40, 0, 0]], [0.26, [40, 0, 0]], [0.32, [0, 0, 0]], [0.6, [0, 0, 0]]],
            legLB: [[0, [0, 0, 0]], [0.28, [25, 0, 0]], [0.6, [0, 0, 0]]],
            legRB: [[0, [0, 0, 0]], [0.28, [25, 0, 0]], [0.6, [0, 0, 0]]],
        },
        translations: { root: [[0, [0, 0, 0]], [0.12, [0, -0.04, -0.08]], [0.28, [0, 0.02, 0.3]], [0.6, [0, 0, 0]]] },
    });
    // 4: rises on the hind legs a little and sweeps the right forepaw across.
    clips.push({
        name: "swipe", duration: 0.7,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.2, [-12, 0, 0]], [0.45, [-6, -10, 0]], [0.7, [0, 0, 0]]],
            legRF: [[0, [0, 0, 0]], [0.2, [-95, 0, 25]], [0.3, [-90, 0, -10]], [0.42, [-70, 0, -45]], [0.7, [0, 0, 0]]],
            kneeRF: [[0, [0, 0, 0]], [0.2, [60, 0, 0]], [0.32, [10, 0, 0]], [0.7, [0, 0, 0]]],
            head: [[0, [0, 0, 0]], [0.3, [12, -15, 0]], [0.7, [0, 0, 0]]],
            jaw: [[0, [0, 0, 0]], [0.3, [20, 0, 0]], [0.7, [0, 0, 0]]],
        },
    });
    // 5: sits back and howls at the sky.
    clips.push({
        name: "howl", duration: 1.6,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.3, [-22, 0, 0]], [1.3, [-22, 0, 0]], [1.6, [0, 0, 0]]],
            legLB: [[0, [0, 0, 0]], [0.3, [-50, 0, 0]], [1.3, [-50, 0, 0]], [1.6, [0, 0, 0]]],
            legRB: [[0, [0, 0, 0]], [0.3, [-50, 0, 0]], [1.3, [-50, 0, 0]], [1.6, [0, 0, 0]]],
            hockLB: [[0, [0, 0, 0]], [0.3, [70, 0, 0]], [1.3, [70, 0, 0]], [1.6, [0, 0, 0]]],
            hockRB: [[0, [0, 0, 0]], [0.3, [70, 0, 0]], [1.3, [70, 0, 0]], [1.6, [0, 0, 0]]],
            legLF: [[0, [0, 0, 0]], [0.3, [22, 0, 0]], [1.3, [22, 0, 0]], [1.6, [0, 0, 0]]],
            legRF: [[0, [0, 0, 0]], [0.3, [22, 0, 0]], [1.3, [22, 0, 0]], [1.6, [0, 0, 0]]],
            neck: [[0, [0, 0, 0]], [0.35, [-45, 0, 0]], [1.3, [-45, 0, 0]], [1.6, [0, 0, 0]]],
            head: [[0, [0, 0, 0]], [0.35, [-35, 0, 0]], [1.3, [-35, 0, 0]], [1.6, [0, 0, 0]]],
            jaw: [[0, [0, 0, 0]], [0.4, [28, 0, 0]], [1.2, [28, 0, 0]], [1.4, [0, 0, 0]], [1.6, [0, 0, 0]]],
            tail: [[0, [0, 0, 0]], [0.3, [-20, 0, 0]], [1.6, [0, 0, 0]]],
        },
        translations: { root: [[0, [0, 0, 0]], [0.3, [0, -0.12, 0]], [1.3, [0, -0.12, 0]], [1.6, [0, 0, 0]]] },
    });
    // 6: plants the forelegs and kicks back with both hind legs.
    clips.push({
        name: "kick", duration: 0.7,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.15, [4, 0, 0]], [0.3, [18, 0, 0]], [0.7, [0, 0, 0]]],
            legLB: [[0, [0, 0, 0]], [0.15, [-30, 0, 0]], [0.32, [75, 0, 0]], [0.7, [0, 0, 0]]],
            legRB: [[0, [0, 0, 0]], [0.15, [-30, 0, 0]], [0.32, [75, 0, 0]], [0.7, [0, 0, 0]]],
            hockLB: [[0, [0, 0, 0]], [0.15, [40, 0, 0]], [0.32, [-10, 0, 0]], [0.7, [0, 0, 0]]],
            hockRB: [[0, [0, 0, 0]], [0.15, [40, 0, 0]], [0.32, [-10, 0, 0]], [0.7, [0, 0, 0]]],
            legLF: [[0, [0, 0, 0]], [0.3, [-15, 0, 0]], [0.7, [0, 0, 0]]],
            legRF: [[0, [0, 0, 0]], [0.3, [-15, 0, 0]], [0.7, [0, 0, 0]]],
            tail: [[0, [0, 0, 0]], [0.3, [50, 0, 0]], [0.7, [0, 0, 0]]],
        },
        translations: { root: [[0, [0, 0, 0]], [0.32, [0, 0.1, 0]], [0.7, [0, 0, 0]]] },
    });
    // 7: crouches, leaves the ground with the legs tucked and lands.
    const tuck = (f, b) => ({
        legLF: [[0, [0, 0, 0]], [0.2, [20, 0, 0]], [0.4, [-f, 0, 0]], [0.6, [-f, 0, 0]], [0.75, [-10, 0, 0]], [0.9, [0, 0, 0]]],
        legRF: [[0, [0, 0, 0]], [0.2, [20, 0, 0]], [0.4, [-f, 0, 0]], [0.6, [-f, 0, 0]], [0.75, [-10, 0, 0]], [0.9, [0, 0, 0]]],
        kneeLF: [[0, [0, 0, 0]], [0.4, [70, 0, 0]], [0.6, [70, 0, 0]], [0.75, [0, 0, 0]], [0.9, [0, 0, 0]]],
        kneeRF: [[0, [0, 0, 0]], [0.4, [70, 0, 0]], [0.6, [70, 0, 0]], [0.75, [0, 0, 0]], [0.9, [0, 0, 0]]],
        legLB: [[0, [0, 0, 0]], [0.2, [-30, 0, 0]], [0.4, [b, 0, 0]], [0.6, [b, 0, 0]], [0.75, [-20, 0, 0]], [0.9, [0, 0, 0]]],
        legRB: [[0, [0, 0, 0]], [0.2, [-30, 0, 0]], [0.4, [b, 0, 0]], [0.6, [b, 0, 0]], [0.75, [-20, 0, 0]], [0.9, [0, 0, 0]]],
    });
    clips.push({
        name: "jump", duration: 0.9,
        rotations: {
            ...tuck(45, 40),
            spine: [[0, [0, 0, 0]], [0.2, [6, 0, 0]], [0.35, [-12, 0, 0]], [0.6, [6, 0, 0]], [0.9, [0, 0, 0]]],
            head: [[0, [0, 0, 0]], [0.35, [-15, 0, 0]], [0.7, [10, 0, 0]], [0.9, [0, 0, 0]]],
            tail: [[0, [0, 0, 0]], [0.4, [45, 0, 0]], [0.9, [0, 0, 0]]],
        },
        translations: {
            root: [[0, [0, 0, 0]], [0.2, [0, -0.12, 0]], [0.32, [0, 0.45, 0]], [0.45, [0, 0.85, 0]],
                [0.58, [0, 0.45, 0]], [0.7, [0, 0, 0]], [0.78, [0, -0.08, 0]], [0.9, [0, 0, 0]]],
        },
    });
    // 10: a crouch and a pounce forward, forepaws first.
    clips.push({
        name: "pounce", duration: 0.8,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.2, [10, 0, 0]], [0.4, [-15, 0, 0]], [0.6, [10, 0, 0]], [0.8, [0, 0, 0]]],
            legLF: [[0, [0, 0, 0]], [0.2, [15, 0, 0]], [0.4, [-80, 0, 0]], [0.6, [-20, 0, 0]], [0.8, [0, 0, 0]]],
            legRF: [[0, [0, 0, 0]], [0.2, [15, 0, 0]], [0.4, [-80, 0, 0]], [0.6, [-20, 0, 0]], [0.8, [0, 0, 0]]],
            legLB: [[0, [0, 0, 0]], [0.2, [-35, 0, 0]], [0.4, [55, 0, 0]], [0.8, [0, 0, 0]]],
            legRB: [[0, [0, 0, 0]], [0.2, [-35, 0, 0]], [0.4, [55, 0, 0]], [0.8, [0, 0, 0]]],
            jaw: [[0, [0, 0, 0]], [0.35, [35, 0, 0]], [0.55, [0, 0, 0]], [0.8, [0, 0, 0]]],
        },
        translations: { root: [[0, [0, 0, 0]], [0.2, [0, -0.15, -0.05]], [0.4, [0, 0.4, 0.45]], [0.6, [0, 0, 0.6]], [0.8, [0, 0, 0]]] },
    });
    // 11: rears up on the hind legs, forepaws beating the air.
    clips.push({
        name: "rear", duration: 1.1,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.3, [-50, 0, 0]], [0.8, [-50, 0, 0]], [1.1, [0, 0, 0]]],
            neck: [[0, [0, 0, 0]], [0.3, [30, 0, 0]], [0.8, [30, 0, 0]], [1.1, [0, 0, 0]]],
            legLB: [[0, [0, 0, 0]], [0.3, [-40, 0, 0]], [0.8, [-40, 0, 0]], [1.1, [0, 0, 0]]],
            legRB: [[0, [0, 0, 0]], [0.3, [-40, 0, 0]], [0.8, [-40, 0, 0]], [1.1, [0, 0, 0]]],
            legLF: [[0, [0, 0, 0]], [0.3, [10, 0, 0]], [0.45, [-50, 0, 0]], [0.6, [20, 0, 0]], [0.75, [-50, 0, 0]], [1.1, [0, 0, 0]]],
            legRF: [[0, [0, 0, 0]], [0.3, [-50, 0, 0]], [0.45, [20, 0, 0]], [0.6, [-50, 0, 0]], [0.75, [20, 0, 0]], [1.1, [0, 0, 0]]],
            jaw: [[0, [0, 0, 0]], [0.35, [30, 0, 0]], [0.8, [30, 0, 0]], [1.1, [0, 0, 0]]],
            tail: [[0, [0, 0, 0]], [0.3, [-30, 0, 0]], [1.1, [0, 0, 0]]],
        },
    });
    // 12: nose down, digging with the forepaws in turn.
    clips.push({
        name: "dig", duration: 1.0,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.2, [14, 0, 0]], [0.8, [14, 0, 0]], [1.0, [0, 0, 0]]],
            neck: [[0, [0, 0, 0]], [0.2, [35, 0, 0]], [0.8, [35, 0, 0]], [1.0, [0, 0, 0]]],
            legLF: [[0, [0, 0, 0]], [0.2, [-45, 0, 0]], [0.35, [35, 0, 0]], [0.5, [-45, 0, 0]], [0.65, [35, 0, 0]], [0.8, [0, 0, 0]], [1.0, [0, 0, 0]]],
            legRF: [[0, [0, 0, 0]], [0.2, [35, 0, 0]], [0.35, [-45, 0, 0]], [0.5, [35, 0, 0]], [0.65, [-45, 0, 0]], [0.8, [0, 0, 0]], [1.0, [0, 0, 0]]],
            tail: cycle(1.0, 8, (p) => [40, 20 * wave(p * 2), 0]),
        },
    });
    // 13: shakes itself like a wet dog, in hard STEP keys.
    clips.push({
        name: "shake", duration: 0.8,
        step: ["spine", "chest"],
        rotations: {
            spine: [[0, [0, 0, 0]], [0.1, [0, 0, 18]], [0.2, [0, 0, -18]], [0.3, [0, 0, 18]], [0.4, [0, 0, -18]], [0.5, [0, 0, 18]], [0.6, [0, 0, -18]], [0.7, [0, 0, 0]]],
            chest: [[0, [0, 0, 0]], [0.1, [0, 0, -14]], [0.2, [0, 0, 14]], [0.3, [0, 0, -14]], [0.4, [0, 0, 14]], [0.5, [0, 0, -14]], [0.6, [0, 0, 14]], [0.7, [0, 0, 0]]],
            head: [[0, [0, 0, 0]], [0.35, [10, 0, 20]], [0.8, [0, 0, 0]]],
            tail: cycle(0.8, 8, (p) => [20, 30 * wave(p * 3), 0]),
        },
    });
    clips.push({
        name: "fall", duration: 0.6,
        rotations: {
            legLF: cycle(0.6, 4, (p) => [-40 + 5 * wave(p), 0, 0]),
            legRF: cycle(0.6, 4, (p) => [-40 - 5 * wave(p), 0, 0]),
            legLB: cycle(0.6, 4, (p) => [40 + 5 * wave(p), 0, 0]),
            legRB: cycle(0.6, 4, (p) => [40 - 5 * wave(p), 0, 0]),
            head: still(0.6, [-15, 0, 0]),
            tail: still(0.6, [40, 0, 0]),
        },
    });
    return clips;
}
