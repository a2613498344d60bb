#!/usr/bin/env node
// Draws a contact sheet of a .glb for a person to look at: four views (front, right side, top and a
// three-quarter view) side by side, each a z-buffered, back-face-culled orthographic picture lit by
// one light, in the game's frame (glTF X mirrored). Culling uses the file's winding, so a face
// wound the wrong way shows as a hole. Needs nothing but Node.
//
// Usage: node preview.mjs MODEL.glb OUT.png [VIEW_SIZE]   (base colours only, no textures)

import { readFileSync, writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";

const [, , input, output, sizeArg] = process.argv;
if (!input || !output) {
    console.error("usage: preview.mjs MODEL.glb OUT.png [VIEW_SIZE]");
    process.exit(2);
}
const S = Number(sizeArg ?? 320);

const glb = readFileSync(input);
const jsonLength = glb.readUInt32LE(12);
const json = JSON.parse(glb.subarray(20, 20 + jsonLength).toString("utf8"));
const bin = glb.subarray(20 + jsonLength + 8);

function read(accessorIndex) {
    const a = json.accessors[accessorIndex];
    const view = json.bufferViews[a.bufferView];
    const width = { SCALAR: 1, VEC2: 2, VEC3: 3 }[a.type];
    const start = bin.byteOffset + (view.byteOffset ?? 0) + (a.byteOffset ?? 0);
    const buf = bin.buffer;
    const n = a.count * width;
    if (a.componentType === 5126)
        return new Float32Array(buf.slice(start, start + 4 * n));
    if (a.componentType === 5123)
        return new Uint16Array(buf.slice(start, start + 2 * n));
    return new Uint32Array(buf.slice(start, start + 4 * n));
}

const triangles = []; // {p: [[x,y,z]x3] game frame, colour}
for (const prim of json.meshes[0].primitives) {
    const pos = read(prim.attributes.POSITION);
    const idx = read(prim.indices);
    const f = json.materials[prim.material].pbrMetallicRoughness.baseColorFactor;
    const srgb = f.slice(0, 3).map((c) => (c <= 0.0031308 ? 12.92 * c : 1.055 * Math.pow(c, 1 / 2.4) - 0.055));
    for (let t = 0; t < idx.length; t += 3) {
        const p = [0, 1, 2].map((k) => {
            const i = idx[t + k];
            return [-pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]];
        });
        triangles.push({ p, colour: srgb });
    }
}

let lo = [Infinity, Infinity, Infinity], hi = [-Infinity, -Infinity, -Infinity];
for (const { p } of triangles)
    for (const q of p)
        for (let k = 0; k < 3; k++) {
            lo[k] = Math.min(lo[k], q[k]);
            hi[k] = Math.max(hi[k], q[k]);
        }
const centre = lo.map((l, k) => (l + hi[k]) / 2);
const extent = Math.max(...lo.map((l, k) => hi[k] - l)) * 0.6;

// A view is a camera basis in the game frame: right, up and the direction it looks along.
const rad = Math.PI / 180;
function view(yawDeg, pitchDeg) {
    // Camera looking along `fwd`; yaw turns to the right (clockwise from above), pitch looks down.
    const y = yawDeg * rad, p = pitchDeg * rad;
    const fwd = [Math.sin(y) * Math.cos(p), -Math.sin(p), Math.cos(y) * Math.cos(p)];
    const right = [Math.cos(y), 0, -Math.sin(y)]; // left-handed: right = up x forward
    const up = [
        fwd[1] * right[2] - fwd[2] * right[1],
        fwd[2] * right[0] - fwd[0] * right[2],
        fwd[0] * right[1] - fwd[1] * right[0],
    ];
    return { fwd, right, up };
}
const views = [view(180, 0), view(270, 0), view(180, 89.9), view(215, 25)]; // front, right side, top, 3/4

const W = S * views.length, H = S;
const rgb = new Uint8Array(W * H * 3).fill(235);
const depth = new Float32Array(W * H).fill(Infinity);
const light = (() => {
    const l = [0.4, 0.8, 0.45];
    const n = Math.hypot(...l);
    return l.map((c) => c / n);
})();
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const sub = (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];

views.forEach(({ fwd, right, up }, vi) => {
    const project = (q) => {
        const d = sub(q, centre);
        return [vi * S + S / 2 + (dot(d, right) / extent) * (S / 2), S / 2 - (dot(d, up) / extent) * (S / 2), dot(d, fwd)];
    };
    for (const { p, colour } of triangles) {
        // Game-frame (left-handed) face normal; faces look outward when (b-a)x(c-a) mirrored.
        const e1 = sub(p[1], p[0]), e2 = sub(p[2], p[0]);
        const nRH = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]];
        const n = nRH.map((c) => -c); // winding is glTF's; in the mirrored frame the cross flips
        const len = Math.hypot(...n) || 1;
        if (dot(n, fwd) >= 0)
            continue; // facing away from the camera
        const shade = 0.35 + 0.65 * Math.max(0, dot(n, light) / len);
        const c = colour.map((ch) => Math.min(255, Math.round(ch * shade * 255)));
        const [a, b, d] = p.map(project);
        const minX = Math.max(vi * S, Math.floor(Math.min(a[0], b[0], d[0])));
        const maxX = Math.min(vi * S + S - 1, Math.ceil(Math.max(a[0], b[0], d[0])));
        const minY = Math.max(0, Math.floor(Math.min(a[1], b[1], d[1])));
        const maxY = Math.min(H - 1, Math.ceil(Math.max(a[1], b[1], d[1])));
        const area = (b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0]);
        if (Math.abs(area) < 1e-9)
            continue;
        for (let y = minY; y <= maxY; y++) {
            for (let x = minX; x <= maxX; x++) {
                const px = x + 0.5, py = y + 0.5;
                const w0 = ((b[0] - px) * (d[1] - py) - (b[1] - py) * (d[0] - px)) / area;
                const w1 = ((d[0] - px) * (a[1] - py) - (d[1] - py) * (a[0] - px)) / area;
                const w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                const z = w0 * a[2] + w1 * b[2] + w2 * d[2];
                const k = y * W + x;
                if (z >= depth[k])
                    continue;
                depth[k] = z;
                rgb.set(c, 3 * k);
            }
        }
    }
});

function png(width, height, data) {
    const crcTable = new Int32Array(256).map((_, n) => {
        let c = n;
        for (let k = 0; k < 8; k++)
            c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c;
    });
    const crc = (buf) => {
        let c = -1;
        for (const byte of buf)
            c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
        return (c ^ -1) >>> 0;
    };
    const chunk = (type, body) => {
        const out = Buffer.alloc(12 + body.length);
        out.writeUInt32BE(body.length, 0);
        out.write(type, 4, "ascii");
        body.copy(out, 8);
        out.writeUInt32BE(crc(out.subarray(4, 8 + body.length)), 8 + body.length);
        return out;
    };
    const raw = Buffer.alloc((width * 3 + 1) * height);
    for (let y = 0; y < height; y++)
        Buffer.from(data.buffer, y * width * 3, width * 3).copy(raw, y * (width * 3 + 1) + 1);
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;
    header[9] = 2;
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk("IHDR", header), chunk("IDAT", deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
}
writeFileSync(output, png(W, H, rgb));
console.log(`${output}: bounds min ${lo.map((v) => v.toFixed(3))} max ${hi.map((v) => v.toFixed(3))}`);
