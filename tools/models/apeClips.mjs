// The ape beast's skeleton and clips. Angles are [pitch, yaw, roll] in degrees in the game frame
// (see rig.mjs): a negative pitch swings a limb forward (an arm to -90 points straight ahead, to
// -170 straight up); a positive roll swings a hanging limb out to the right (+X), a negative one
// to the left.
//
// The controller asset assets/animation/ApeBeast.controller.json names these clips; one per
// action code: punch 3, swipe 4, slam 6, jump 7, chestBeat 8, roar 9, kick 10, stomp 11,
// throw 12, uppercut 13, crouch 16, leap 20.

import { Skeleton, cycle, wave } from "./rig.mjs";
import { plantedGait } from "./gait.mjs";

export function apeSkeleton() {
    const s = new Skeleton();
    s.joint("root", null, [0, 0, 0]);
    s.joint("hips", "root", [0, 0.64, -0.03]);
    s.joint("spine", "hips", [0, 0.98, 0.02]);
    s.joint("neck", "spine", [0, 1.24, 0.06]);
    s.joint("head", "neck", [0, 1.32, 0.12]);
    s.joint("jaw", "head", [0, 1.27, 0.20]);
    for (const [side, x] of [["L", -1], ["R", 1]]) {
        s.joint(`shoulder${side}`, "spine", [x * 0.40, 1.17, 0.03]);
        s.joint(`elbow${side}`, `shoulder${side}`, [x * 0.43, 0.80, 0.08]);
        s.joint(`hand${side}`, `elbow${side}`, [x * 0.42, 0.38, 0.14]);
        s.joint(`thigh${side}`, "hips", [x * 0.17, 0.60, -0.02]);
        s.joint(`knee${side}`, `thigh${side}`, [x * 0.20, 0.32, 0.02]);
        s.joint(`ankle${side}`, `knee${side}`, [x * 0.19, 0.06, 0.0]);
    }
    return s;
}

const still = (duration, e) => [[0, e], [duration, e]];

// The ground speeds (m/s) at which the walk and the battle run keep the feet planted: the ape's
// walk and battle run at full stick (its "strideSpeed" in assets/animation/ApeBeast.controller.json).
export const APE_STRIDE = { walk: 6, battleRun: 18 };
// A pose held from `a` to `b` seconds, rising from rest before and returning after.
const hold = (duration, a, b, e) => [[0, [0, 0, 0]], [a, e], [b, e], [duration, [0, 0, 0]]];

export function apeClips() {
    const clips = [];
    clips.push({
        name: "idle", duration: 2.5,
        rotations: {
            spine: cycle(2.5, 8, (p) => [4 + 2 * wave(p), 0, 0]),
            head: cycle(2.5, 8, (p) => [0, 15 * wave(p, 0.1), 0]),
            shoulderL: cycle(2.5, 8, (p) => [3 * wave(p), 0, -4]),
            shoulderR: cycle(2.5, 8, (p) => [-3 * wave(p), 0, 4]),
        },
    });
    const gait = (duration, leg, arm, lean, bob) => ({
        name: "", duration,
        rotations: {
            thighL: cycle(duration, 8, (p) => [-leg * wave(p), 0, 0]),
            thighR: cycle(duration, 8, (p) => [leg * wave(p), 0, 0]),
            kneeL: cycle(duration, 8, (p) => [leg * 1.2 * Math.max(0, wave(p, 0.25)), 0, 0]),
            kneeR: cycle(duration, 8, (p) => [leg * 1.2 * Math.max(0, wave(p, 0.75)), 0, 0]),
            shoulderL: cycle(duration, 8, (p) => [arm * wave(p), 0, -6]),
            shoulderR: cycle(duration, 8, (p) => [-arm * wave(p), 0, 6]),
            elbowL: still(duration, [-lean, 0, 0]),
            elbowR: still(duration, [-lean, 0, 0]),
            spine: cycle(duration, 8, (p) => [lean, 6 * wave(p), 0]),
        },
        translations: { root: cycle(duration, 8, (p) => [0, -bob * Math.abs(wave(p)), 0]) },
    });
    // Walk and battle run with the feet planted (see gait.mjs): the legs from plantedGait, the
    // arms and the lean as before, over the planted gait's cycle.
    const planted = (strideSpeed, duty, reach, lift, arm, lean) => {
        const legs = ["L", "R"].map((side, i) => ({
            upper: `thigh${side}`, lower: `knee${side}`, hip: [0.60, -0.02], joint: [0.32, 0.02],
            paw: [0, 0.0], phase: i * 0.5, bend: 1,
        }));
        const g = plantedGait({ legs, strideSpeed, duty, reach, lift, drop: 0.08 });
        const upper = gait(g.duration, 0, arm, lean, 0);
        for (const j of ["thighL", "thighR", "kneeL", "kneeR"]) {
            delete upper.rotations[j];
        }
        return { duration: g.duration, rotations: { ...upper.rotations, ...g.rotations }, translations: g.translations };
    };
    clips.push({ ...planted(APE_STRIDE.walk, 0.4, 0.2, 0.08, 24, 6), name: "walk" });
    const run = planted(APE_STRIDE.battleRun, 0.25, 0.22, 0.12, 45, 22);
    run.rotations.head = still(run.duration, [-15, 0, 0]);
    clips.push({ ...run, name: "battleRun" });
    clips.push({
        name: "battleIdle", duration: 1.0,
        rotations: {
            thighL: still(1.0, [-25, 0, -8]), thighR: still(1.0, [-25, 0, 8]),
            kneeL: still(1.0, [40, 0, 0]), kneeR: still(1.0, [40, 0, 0]),
            spine: cycle(1.0, 4, (p) => [18, 5 * wave(p), 0]),
            head: still(1.0, [-15, 0, 0]),
            shoulderL: cycle(1.0, 4, (p) => [-45 + 5 * wave(p), 0, -25]),
            shoulderR: cycle(1.0, 4, (p) => [-45 - 5 * wave(p), 0, 25]),
            elbowL: still(1.0, [-70, 0, 0]), elbowR: still(1.0, [-70, 0, 0]),
            jaw: cycle(1.0, 4, (p) => [8 + 6 * wave(p), 0, 0]),
        },
        translations: { root: still(1.0, [0, -0.09, 0]) },
    });
    // 3: a straight right jab with a twist of the body.
    clips.push({
        name: "punch", duration: 0.6,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.1, [5, 25, 0]], [0.22, [10, -25, 0]], [0.6, [0, 0, 0]]],
            shoulderR: [[0, [0, 0, 0]], [0.1, [-40, 0, 20]], [0.22, [-92, 0, -10]], [0.35, [-88, 0, -10]], [0.6, [0, 0, 0]]],
            elbowR: [[0, [0, 0, 0]], [0.1, [-100, 0, 0]], [0.22, [-5, 0, 0]], [0.35, [-5, 0, 0]], [0.6, [0, 0, 0]]],
            shoulderL: [[0, [0, 0, 0]], [0.22, [-40, 0, -15]], [0.6, [0, 0, 0]]],
            elbowL: [[0, [0, 0, 0]], [0.22, [-90, 0, 0]], [0.6, [0, 0, 0]]],
        },
    });
    // 4: a wide sweep of the left arm from the side across the front.
    clips.push({
        name: "swipe", duration: 0.7,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.2, [5, -35, 0]], [0.42, [10, 40, 0]], [0.7, [0, 0, 0]]],
            shoulderL: [[0, [0, 0, 0]], [0.2, [-20, 0, -95]], [0.42, [-90, 0, -10]], [0.52, [-80, 0, 10]], [0.7, [0, 0, 0]]],
            elbowL: [[0, [0, 0, 0]], [0.2, [-20, 0, 0]], [0.42, [-15, 0, 0]], [0.7, [0, 0, 0]]],
        },
    });
    // 6: both fists high over the head, then down on the ground.
    clips.push({
        name: "slam", duration: 0.9,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.3, [-15, 0, 0]], [0.48, [35, 0, 0]], [0.65, [35, 0, 0]], [0.9, [0, 0, 0]]],
            shoulderL: [[0, [0, 0, 0]], [0.3, [-175, 0, 15]], [0.48, [-50, 0, 0]], [0.65, [-50, 0, 0]], [0.9, [0, 0, 0]]],
            shoulderR: [[0, [0, 0, 0]], [0.3, [-175, 0, -15]], [0.48, [-50, 0, 0]], [0.65, [-50, 0, 0]], [0.9, [0, 0, 0]]],
            elbowL: [[0, [0, 0, 0]], [0.3, [-30, 0, 0]], [0.48, [0, 0, 0]], [0.9, [0, 0, 0]]],
            elbowR: [[0, [0, 0, 0]], [0.3, [-30, 0, 0]], [0.48, [0, 0, 0]], [0.9, [0, 0, 0]]],
            thighL: [[0, [0, 0, 0]], [0.48, [-30, 0, 0]], [0.65, [-30, 0, 0]], [0.9, [0, 0, 0]]],
            thighR: [[0, [0, 0, 0]], [0.48, [-30, 0, 0]], [0.65, [-30, 0, 0]], [0.9, [0, 0, 0]]],
            kneeL: [[0, [0, 0, 0]], [0.48, [50, 0, 0]], [0.65, [50, 0, 0]], [0.9, [0, 0, 0]]],
            kneeR: [[0, [0, 0, 0]], [0.48, [50, 0, 0]], [0.65, [50, 0, 0]], [0.9, [0, 0, 0]]],
        },
        translations: { root: [[0, [0, 0, 0]], [0.3, [0, 0.05, 0]], [0.48, [0, -0.14, 0]], [0.65, [0, -0.14, 0]], [0.9, [0, 0, 0]]] },
    });
    // 7: crouch, leap straight up with the knees drawn in, land.
    clips.push({
        name: "jump", duration: 0.9,
        rotations: {
            thighL: [[0, [0, 0, 0]], [0.2, [-35, 0, 0]], [0.45, [-70, 0, 0]], [0.6, [-20, 0, 0]], [0.78, [-35, 0, 0]], [0.9, [0, 0, 0]]],
            thighR: [[0, [0, 0, 0]], [0.2, [-35, 0, 0]], [0.45, [-70, 0, 0]], [0.6, [-20, 0, 0]], [0.78, [-35, 0, 0]], [0.9, [0, 0, 0]]],
            kneeL: [[0, [0, 0, 0]], [0.2, [60, 0, 0]], [0.45, [100, 0, 0]], [0.6, [20, 0, 0]], [0.78, [60, 0, 0]], [0.9, [0, 0, 0]]],
            kneeR: [[0, [0, 0, 0]], [0.2, [60, 0, 0]], [0.45, [100, 0, 0]], [0.6, [20, 0, 0]], [0.78, [60, 0, 0]], [0.9, [0, 0, 0]]],
            shoulderL: [[0, [0, 0, 0]], [0.2, [30, 0, -10]], [0.4, [-150, 0, -20]], [0.7, [-60, 0, -20]], [0.9, [0, 0, 0]]],
            shoulderR: [[0, [0, 0, 0]], [0.2, [30, 0, 10]], [0.4, [-150, 0, 20]], [0.7, [-60, 0, 20]], [0.9, [0, 0, 0]]],
        },
        translations: {
            root: [[0, [0, 0, 0]], [0.2, [0, -0.16, 0]], [0.32, [0, 0.4, 0]], [0.45, [0, 0.75, 0]],
                [0.58, [0, 0.4, 0]], [0.7, [0, 0, 0]], [0.78, [0, -0.14, 0]], [0.9, [0, 0, 0]]],
        },
    });
    // 8: beats its chest with both fists in turn.
    const beat = (t0, side) => side === "L" ? [-55, 0, 35] : [-55, 0, -35];
    clips.push({
        name: "chestBeat", duration: 1.2,
        rotations: {
            spine: still(1.2, [-10, 0, 0]),
            head: still(1.2, [-20, 0, 0]),
            shoulderL: [[0, [0, 0, 0]], [0.15, beat(0, "L")], [0.3, [-75, 0, 10]], [0.45, beat(0, "L")], [0.6, [-75, 0, 10]], [0.75, beat(0, "L")], [0.9, [-75, 0, 10]], [1.2, [0, 0, 0]]],
            shoulderR: [[0, [0, 0, 0]], [0.15, [-75, 0, -10]], [0.3, beat(0, "R")], [0.45, [-75, 0, -10]], [0.6, beat(0, "R")], [0.75, [-75, 0, -10]], [0.9, beat(0, "R")], [1.2, [0, 0, 0]]],
            elbowL: still(1.2, [-120, 0, 0]),
            elbowR: still(1.2, [-120, 0, 0]),
            jaw: still(1.2, [20, 0, 0]),
        },
    });
    // 9: head thrown back, arms wide, a roar.
    clips.push({
        name: "roar", duration: 1.4,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.3, [-15, 0, 0]], [1.1, [-15, 0, 0]], [1.4, [0, 0, 0]]],
            neck: [[0, [0, 0, 0]], [0.3, [-25, 0, 0]], [1.1, [-25, 0, 0]], [1.4, [0, 0, 0]]],
            head: [[0, [0, 0, 0]], [0.3, [-25, 0, 0]], [1.1, [-25, 0, 0]], [1.4, [0, 0, 0]]],
            jaw: [[0, [0, 0, 0]], [0.3, [35, 0, 0]], [1.1, [35, 0, 0]], [1.4, [0, 0, 0]]],
            shoulderL: [[0, [0, 0, 0]], [0.3, [-20, 0, -75]], [1.1, [-20, 0, -75]], [1.4, [0, 0, 0]]],
            shoulderR: [[0, [0, 0, 0]], [0.3, [-20, 0, 75]], [1.1, [-20, 0, 75]], [1.4, [0, 0, 0]]],
            elbowL: [[0, [0, 0, 0]], [0.3, [-40, 0, 0]], [1.1, [-40, 0, 0]], [1.4, [0, 0, 0]]],
            elbowR: [[0, [0, 0, 0]], [0.3, [-40, 0, 0]], [1.1, [-40, 0, 0]], [1.4, [0, 0, 0]]],
        },
    });
    // 10: a front kick with the right leg.
    clips.push({
        name: "kick", duration: 0.7,
        rotations: {
            thighR: [[0, [0, 0, 0]], [0.15, [-60, 0, 0]], [0.3, [-95, 0, 0]], [0.42, [-90, 0, 0]], [0.7, [0, 0, 0]]],
            kneeR: [[0, [0, 0, 0]], [0.15, [90, 0, 0]], [0.3, [0, 0, 0]], [0.42, [5, 0, 0]], [0.7, [0, 0, 0]]],
            spine: [[0, [0, 0, 0]], [0.3, [-20, 0, 0]], [0.7, [0, 0, 0]]],
            shoulderL: [[0, [0, 0, 0]], [0.3, [30, 0, -30]], [0.7, [0, 0, 0]]],
            shoulderR: [[0, [0, 0, 0]], [0.3, [30, 0, 30]], [0.7, [0, 0, 0]]],
        },
    });
    // 11: lifts the left foot high and stamps it down.
    clips.push({
        name: "stomp", duration: 0.8,
        rotations: {
            thighL: [[0, [0, 0, 0]], [0.3, [-75, 0, -10]], [0.42, [-5, 0, 0]], [0.8, [0, 0, 0]]],
            kneeL: [[0, [0, 0, 0]], [0.3, [85, 0, 0]], [0.42, [0, 0, 0]], [0.8, [0, 0, 0]]],
            spine: [[0, [0, 0, 0]], [0.3, [-8, 0, 10]], [0.45, [20, 0, 0]], [0.8, [0, 0, 0]]],
            shoulderL: [[0, [0, 0, 0]], [0.3, [0, 0, -45]], [0.45, [-30, 0, -20]], [0.8, [0, 0, 0]]],
            shoulderR: [[0, [0, 0, 0]], [0.3, [0, 0, 45]], [0.45, [-30, 0, 20]], [0.8, [0, 0, 0]]],
        },
        translations: { root: [[0, [0, 0, 0]], [0.42, [0, -0.02, 0]], [0.5, [0, -0.1, 0]], [0.8, [0, 0, 0]]] },
    });
    // 12: grabs low in front with both hands and hurls it over the head.
    clips.push({
        name: "throw", duration: 1.0,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.3, [40, 0, 0]], [0.6, [-25, 0, 0]], [1.0, [0, 0, 0]]],
            shoulderL: [[0, [0, 0, 0]], [0.3, [-50, 0, 10]], [0.6, [-170, 0, 5]], [0.7, [-150, 0, 5]], [1.0, [0, 0, 0]]],
            shoulderR: [[0, [0, 0, 0]], [0.3, [-50, 0, -10]], [0.6, [-170, 0, -5]], [0.7, [-150, 0, -5]], [1.0, [0, 0, 0]]],
            thighL: [[0, [0, 0, 0]], [0.3, [-40, 0, 0]], [0.6, [0, 0, 0]], [1.0, [0, 0, 0]]],
            thighR: [[0, [0, 0, 0]], [0.3, [-40, 0, 0]], [0.6, [0, 0, 0]], [1.0, [0, 0, 0]]],
            kneeL: [[0, [0, 0, 0]], [0.3, [60, 0, 0]], [0.6, [0, 0, 0]], [1.0, [0, 0, 0]]],
            kneeR: [[0, [0, 0, 0]], [0.3, [60, 0, 0]], [0.6, [0, 0, 0]], [1.0, [0, 0, 0]]],
        },
        translations: { root: [[0, [0, 0, 0]], [0.3, [0, -0.15, 0]], [0.6, [0, 0.03, 0]], [1.0, [0, 0, 0]]] },
    });
    // 13: dips and drives the right fist up from below.
    clips.push({
        name: "uppercut", duration: 0.7,
        rotations: {
            spine: [[0, [0, 0, 0]], [0.15, [25, 15, 0]], [0.32, [-15, -20, 0]], [0.7, [0, 0, 0]]],
            shoulderR: [[0, [0, 0, 0]], [0.15, [25, 0, 10]], [0.32, [-150, 0, -15]], [0.42, [-145, 0, -15]], [0.7, [0, 0, 0]]],
            elbowR: [[0, [0, 0, 0]], [0.15, [-80, 0, 0]], [0.32, [-70, 0, 0]], [0.7, [0, 0, 0]]],
            thighL: [[0, [0, 0, 0]], [0.15, [-30, 0, 0]], [0.32, [0, 0, 0]], [0.7, [0, 0, 0]]],
            thighR: [[0, [0, 0, 0]], [0.15, [-30, 0, 0]], [0.32, [0, 0, 0]], [0.7, [0, 0, 0]]],
            kneeL: [[0, [0, 0, 0]], [0.15, [50, 0, 0]], [0.32, [0, 0, 0]], [0.7, [0, 0, 0]]],
            kneeR: [[0, [0, 0, 0]], [0.15, [50, 0, 0]], [0.32, [0, 0, 0]], [0.7, [0, 0, 0]]],
        },
        translations: { root: [[0, [0, 0, 0]], [0.15, [0, -0.12, 0]], [0.32, [0, 0.04, 0]], [0.7, [0, 0, 0]]] },
    });
    // 16: crouches low, knuckles on the ground, and rises again.
    clips.push({
        name: "crouch", duration: 1.2,
        rotations: {
            thighL: hold(1.2, 0.3, 0.9, [-80, 0, -15]), thighR: hold(1.2, 0.3, 0.9, [-80, 0, 15]),
            kneeL: hold(1.2, 0.3, 0.9, [110, 0, 0]), kneeR: hold(1.2, 0.3, 0.9, [110, 0, 0]),
            ankleL: hold(1.2, 0.3, 0.9, [-30, 0, 0]), ankleR: hold(1.2, 0.3, 0.9, [-30, 0, 0]),
            spine: hold(1.2, 0.3, 0.9, [40, 0, 0]),
            head: hold(1.2, 0.3, 0.9, [-35, 0, 0]),
            shoulderL: hold(1.2, 0.3, 0.9, [-20, 0, -10]), shoulderR: hold(1.2, 0.3, 0.9, [-20, 0, 10]),
        },
        translations: { root: hold(1.2, 0.3, 0.9, [0, -0.3, 0]) },
    });
    // 20: a leap forward, both arms up, crashing down on landing.
    clips.push({
        name: "leap", duration: 1.0,
        rotations: {
            shoulderL: [[0, [0, 0, 0]], [0.15, [30, 0, 0]], [0.4, [-165, 0, 10]], [0.62, [-40, 0, 0]], [1.0, [0, 0, 0]]],
            shoulderR: [[0, [0, 0, 0]], [0.15, [30, 0, 0]], [0.4, [-165, 0, -10]], [0.62, [-40, 0, 0]], [1.0, [0, 0, 0]]],
            thighL: [[0, [0, 0, 0]], [0.15, [-40, 0, 0]], [0.4, [-60, 0, 0]], [0.62, [-40, 0, 0]], [1.0, [0, 0, 0]]],
            thighR: [[0, [0, 0, 0]], [0.15, [-40, 0, 0]], [0.4, [20, 0, 0]], [0.62, [-40, 0, 0]], [1.0, [0, 0, 0]]],
            kneeL: [[0, [0, 0, 0]], [0.15, [60, 0, 0]], [0.4, [60, 0, 0]], [0.62, [70, 0, 0]], [1.0, [0, 0, 0]]],
            kneeR: [[0, [0, 0, 0]], [0.15, [60, 0, 0]], [0.4, [30, 0, 0]], [0.62, [70, 0, 0]], [1.0, [0, 0, 0]]],
            spine: [[0, [0, 0, 0]], [0.4, [-15, 0, 0]], [0.62, [35, 0, 0]], [1.0, [0, 0, 0]]],
        },
        translations: {
            root: [[0, [0, 0, 0]], [0.15, [0, -0.15, 0]], [0.4, [0, 0.7, 0.5]], [0.62, [0, -0.12, 0.9]], [0.8, [0, -0.1, 0.5]], [1.0, [0, 0, 0]]],
        },
    });
    clips.push({
        name: "fall", duration: 0.6,
        rotations: {
            shoulderL: cycle(0.6, 4, (p) => [-60 + 10 * wave(p), 0, -40]),
            shoulderR: cycle(0.6, 4, (p) => [-60 - 10 * wave(p), 0, 40]),
            thighL: still(0.6, [-30, 0, 0]), thighR: still(0.6, [10, 0, 0]),
            kneeL: still(0.6, [50, 0, 0]), kneeR: still(0.6, [30, 0, 0]),
        },
    });
    return clips;
}
