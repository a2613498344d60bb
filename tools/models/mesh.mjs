// Builds meshes in the game's frame (metres; X right, Y up, Z forward, left-handed) and hands them
// to the glb writer in glTF's frame (right-handed, +Y up, front facing +Z, so the model's right
// is glTF's -X). The two frames differ by the sign of X only: every point and normal is written
// as (-x, y, z). Triangles are wound counter-clockwise seen from outside in glTF's frame, as glTF
// asks; the winding is derived from geometry (away from a part's centre, or along the given
// normals) rather than from the order the shapes list their corners.

export const v3 = {
    add: (a, b) => [a[0] + b[0], a[1] + b[1], a[2] + b[2]],
    sub: (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]],
    scale: (a, s) => [a[0] * s, a[1] * s, a[2] * s],
    dot: (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2],
    cross: (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]],
    length: (a) => Math.hypot(a[0], a[1], a[2]),
    normalise: (a) => {
        const l = Math.hypot(a[0], a[1], a[2]);
        return l > 0 ? [a[0] / l, a[1] / l, a[2] / l] : [0, 0, 0];
    },
    lerp: (a, b, t) => [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t],
};

const toGltf = (p) => [-p[0], p[1], p[2]];
const rad = (deg) => (deg * Math.PI) / 180;

// Rotation of an offset about the X axis by deg, turning +Y towards +Z for positive angles
// (for the game's frame: tilts a part's top forward).
export function tiltForward(p, deg) {
    const c = Math.cos(rad(deg));
    const s = Math.sin(rad(deg));
    return [p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c];
}

export class MeshBuilder {
    constructor() {
        this.parts = new Map(); // material name -> { material, positions, normals, uvs, indices }
        // With a skeleton: (point in the game frame) -> [[joint, weight], ...] for what is added
        // next (Skeleton.rigid, Skeleton.segment); none for models without a skin.
        this.weigh = null;
    }

    bind(weigh) {
        this.weigh = weigh;
    }

    // Up to four joints and weights per vertex, the weights summing to 1.
    pushWeights(part, gamePoint) {
        if (!this.weigh)
            return;
        const w = this.weigh(gamePoint).filter(([, x]) => x > 1e-4).sort((a, b) => b[1] - a[1]).slice(0, 4);
        const sum = w.reduce((s, [, x]) => s + x, 0);
        for (let k = 0; k < 4; k++) {
            part.joints.push(k < w.length ? w[k][0] : 0);
            part.weights.push(k < w.length ? w[k][1] / sum : 0);
        }
    }

    material(name, colour, roughness = 0.9) {
        if (!this.parts.has(name))
            this.parts.set(name, { material: { name, colour, roughness }, positions: [], normals: [], uvs: [], indices: [], joints: [], weights: [] });
        return name;
    }

    // Flat-shaded triangles of a convex part; each faces away from `centre` (game frame).
    facets(mat, triangles, centre) {
        const part = this.parts.get(mat);
        const c = toGltf(centre);
        for (const tri of triangles) {
            let [a, b, d] = tri.map(toGltf);
            let n = v3.cross(v3.sub(b, a), v3.sub(d, a));
            if (v3.length(n) < 1e-12)
                continue; // a pole's collapsed facet
            const mid = v3.scale(v3.add(v3.add(a, b), d), 1 / 3);
            if (v3.dot(n, v3.sub(mid, c)) < 0) {
                [b, d] = [d, b];
                n = v3.scale(n, -1);
            }
            n = v3.normalise(n);
            const base = part.positions.length / 3;
            for (const p of [a, b, d]) {
                part.positions.push(...p);
                this.pushWeights(part, toGltf(p));
                part.normals.push(...n);
                // Creature parts carry no texture; a planar UV keeps every primitive's layout alike.
                part.uvs.push(0.5 - p[0], 1 - p[1]);
            }
            part.indices.push(base, base + 1, base + 2);
        }
    }

    // Smooth surface from shared vertices [{p, n, uv}] (game frame) and index triples; each triangle
    // is wound to face along its vertices' normals.
    surface(mat, vertices, triangles) {
        const part = this.parts.get(mat);
        const base = part.positions.length / 3;
        const gp = vertices.map((v) => toGltf(v.p));
        const gn = vertices.map((v) => toGltf(v.n));
        for (let i = 0; i < vertices.length; i++) {
            part.positions.push(...gp[i]);
            this.pushWeights(part, vertices[i].p);
            part.normals.push(...gn[i]);
            part.uvs.push(...vertices[i].uv);
        }
        for (let [a, b, c] of triangles) {
            const n = v3.cross(v3.sub(gp[b], gp[a]), v3.sub(gp[c], gp[a]));
            if (v3.length(n) < 1e-12)
                continue;
            const along = v3.add(v3.add(gn[a], gn[b]), gn[c]);
            if (v3.dot(n, along) < 0)
                [b, c] = [c, b];
            part.indices.push(base + a, base + b, base + c);
        }
    }

    // Eight corners: bottom ring b0..b3 then top ring t0..t3, both in the same turning order.
    hexahedron(mat, corners) {
        const [b0, b1, b2, b3, t0, t1, t2, t3] = corners;
        const quads = [
            [b0, b1, b2, b3], [t0, t1, t2, t3],
            [b0, b1, t1, t0], [b1, b2, t2, t1], [b2, b3, t3, t2], [b3, b0, t0, t3],
        ];
        const centre = v3.scale(corners.reduce((s, p) => v3.add(s, p), [0, 0, 0]), 1 / 8);
        this.facets(mat, quads.flatMap(([a, b, c, d]) => [[a, b, c], [a, c, d]]), centre);
    }

    box(mat, centre, size) {
        const [hx, hy, hz] = v3.scale(size, 0.5);
        const [x, y, z] = centre;
        this.hexahedron(mat, [
            [x - hx, y - hy, z - hz], [x + hx, y - hy, z - hz], [x + hx, y - hy, z + hz], [x - hx, y - hy, z + hz],
            [x - hx, y + hy, z - hz], [x + hx, y + hy, z - hz], [x + hx, y + hy, z + hz], [x - hx, y + hy, z + hz],
        ]);
    }

    // A tapered square-section limb from `a` to `b`; `ea` and `eb` are the half extents
    // [across (X-ish), depth] of the section at each end.
    limb(mat, a, b, ea, eb) {
        const axis = v3.normalise(v3.sub(b, a));
        let side = Math.abs(axis[0]) > 0.9 ? [0, 0, 1] : [1, 0, 0];
        side = v3.normalise(v3.sub(side, v3.scale(axis, v3.dot(side, axis))));
        const depth = v3.cross(axis, side);
        const ring = (p, [w, d]) => [
            v3.add(p, v3.add(v3.scale(side, -w), v3.scale(depth, -d))),
            v3.add(p, v3.add(v3.scale(side, w), v3.scale(depth, -d))),
            v3.add(p, v3.add(v3.scale(side, w), v3.scale(depth, d))),
            v3.add(p, v3.add(v3.scale(side, -w), v3.scale(depth, d))),
        ];
        this.hexahedron(mat, [...ring(a, ea), ...ring(b, eb)]);
    }

    // A faceted ellipsoid; `tilt` turns it about X (degrees, top towards +Z).
    ellipsoid(mat, centre, radii, segments = 10, rings = 6, tilt = 0) {
        const point = (i, j) => {
            const lng = (2 * Math.PI * i) / segments;
            const lat = Math.PI / 2 - (Math.PI * j) / rings;
            const local = [
                radii[0] * Math.cos(lat) * Math.sin(lng),
                radii[1] * Math.sin(lat),
                radii[2] * Math.cos(lat) * Math.cos(lng),
            ];
            return v3.add(centre, tiltForward(local, tilt));
        };
        const tris = [];
        for (let j = 0; j < rings; j++) {
            for (let i = 0; i < segments; i++) {
                const a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
                tris.push([a, b, c], [a, c, d]);
            }
        }
        this.facets(mat, tris, centre);
    }

    // A cone (or pyramid, with few segments) from a circular base around `base` to `apex`.
    cone(mat, base, apex, radius, segments = 8, squash = 1) {
        const axis = v3.normalise(v3.sub(apex, base));
        let side = Math.abs(axis[0]) > 0.9 ? [0, 0, 1] : [1, 0, 0];
        side = v3.normalise(v3.sub(side, v3.scale(axis, v3.dot(side, axis))));
        const depth = v3.cross(axis, side);
        const rim = [];
        for (let i = 0; i < segments; i++) {
            const t = (2 * Math.PI * (i + 0.5)) / segments;
            rim.push(v3.add(base, v3.add(v3.scale(side, radius * Math.cos(t)),
                v3.scale(depth, radius * squash * Math.sin(t)))));
        }
        const tris = [];
        for (let i = 0; i < segments; i++) {
            const a = rim[i], b = rim[(i + 1) % segments];
            tris.push([a, b, apex], [a, b, base]);
        }
        this.facets(mat, tris, v3.lerp(base, apex, 0.25));
    }

    primitives() {
        return [...this.parts.values()].filter((p) => p.indices.length > 0).map((p) => ({
            material: p.material,
            positions: Float32Array.from(p.positions),
            normals: Float32Array.from(p.normals),
            uvs: Float32Array.from(p.uvs),
            indices: Uint32Array.from(p.indices),
            ...(this.weigh ? { joints: Uint8Array.from(p.joints), weights: Float32Array.from(p.weights) } : {}),
        }));
    }
}
