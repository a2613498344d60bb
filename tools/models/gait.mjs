// Legs that stand on the ground: each paw is planted for the stance share of the cycle (`duty`)
// and slides back under the hip in a straight line at the clip's stride speed, then lifts and
// swings forward. The two joints of each leg follow from the paw's path by two-bone inverse
// kinematics in the leg's side plane (the leg's joints turn about X only), with the body let down
// by `drop` so that the leg reaches. Played at the stride speed the creature moves at (the
// controller's "strideSpeed"), a planted paw keeps its place on the ground.
//
// The clip lasts 2 * reach / (duty * strideSpeed) seconds: the paw goes from `reach` ahead of its
// rest place to `reach` behind in the stance.

const deg = (r) => (r * 180) / Math.PI;

// Angles [upper, lower] (radians, positive swings back) that put the paw at `target` (y, z),
// relative to the hip, for a leg whose rest segments are `u` (hip to lower joint) and `l` (lower
// joint to paw); `bend` +1 for a joint that folds backwards, -1 forwards.
function solve(u, l, target, bend) {
    const dot = (a, b) => a[0] * b[0] + a[1] * b[1];
    const a = dot(u, l);
    const b = u[1] * l[0] - u[0] * l[1];
    const k = (dot(target, target) - dot(u, u) - dot(l, l)) / 2;
    const r = Math.hypot(a, b);
    const alpha = Math.atan2(b, a);
    const beta = Math.acos(Math.max(-1, Math.min(1, k / r)));
    const lower = [alpha + beta, alpha - beta].reduce((x, y) => (bend * x >= bend * y ? x : y));
    const c = Math.cos(lower), s = Math.sin(lower);
    const v = [u[0] + l[0] * c - l[1] * s, u[1] + l[0] * s + l[1] * c];
    // A turn by θ takes the angle atan2(y, z) of a vector to that angle minus θ.
    const upper = Math.atan2(v[0], v[1]) - Math.atan2(target[0], target[1]);
    return [upper, lower];
}

// legs: [{upper, lower, hip: [y, z], joint: [y, z], paw: [y, z], phase, bend}], positions in
// model space at rest. Returns { duration, rotations, translations }.
export function plantedGait({ legs, strideSpeed, duty, reach, lift, drop, keys = 24 }) {
    const duration = (2 * reach) / (duty * strideSpeed);
    const rotations = {};
    for (const leg of legs) {
        const u = [leg.joint[0] - leg.hip[0], leg.joint[1] - leg.hip[1]];
        const l = [leg.paw[0] - leg.joint[0], leg.paw[1] - leg.joint[1]];
        const upper = [], lower = [];
        for (let i = 0; i <= keys; i++) {
            const q = (((i % keys) / keys + leg.phase) % 1 + 1) % 1;
            let z, y;
            if (q < duty) {
                z = reach - (2 * reach * q) / duty;
                y = 0;
            } else {
                const w = (q - duty) / (1 - duty);
                z = -reach + reach * (1 - Math.cos(Math.PI * w));
                y = lift * Math.sin(Math.PI * w);
            }
            const target = [leg.paw[0] + y - (leg.hip[0] - drop), leg.paw[1] + z - leg.hip[1]];
            const [a, b] = solve(u, l, target, leg.bend);
            const t = (duration * i) / keys;
            upper.push([t, [deg(a), 0, 0]]);
            lower.push([t, [deg(b), 0, 0]]);
        }
        rotations[leg.upper] = upper;
        rotations[leg.lower] = lower;
    }
    const translations = { root: [[0, [0, -drop, 0]], [duration, [0, -drop, 0]]] };
    return { duration, rotations, translations };
}
