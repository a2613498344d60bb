#!/usr/bin/env node
// Rasterises the flag-icons 4:3 SVGs into the game's flag PNGs, one per code of the country table
// plus the "XX" fallback, at both density levels. Flags the set lacks are drawn here (`drawnFlags`)
// when their design is simple and in the public domain; any other code gets no image and the game
// shows the "XX" flag for it.

import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { tmpdir } from "node:os";
import { continents } from "../countries/table.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const svgDir = resolve(here, "node_modules/flag-icons/flags/4x3");
const assetDir = resolve(here, "../../assets");

// Density folder and pixel size; 56x42 is the size the start-up screen draws a flag at.
const densities = [
    { folder: "100percent", width: 56, height: 42 },
    { folder: "200percent", width: 112, height: 84 },
];

// Used only if the flag set ever drops its own "unknown" flag.
const greyUnknownSvg =
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 640 480">' +
    '<rect width="640" height="480" fill="#9e9e9e"/>' +
    '<rect x="16" y="16" width="608" height="448" fill="#bdbdbd"/></svg>';

// A five-pointed star centred on (cx, cy) with outer radius r, one point straight up.
function star(cx, cy, r) {
    const points = [];
    for (let i = 0; i < 10; i++) {
        const radius = i % 2 === 0 ? r : r * 0.382;
        const a = (Math.PI * i) / 5;
        points.push(`${(cx + radius * Math.sin(a)).toFixed(2)},${(cy - radius * Math.cos(a)).toFixed(2)}`);
    }
    return `<polygon fill="#fff" points="${points.join(" ")}"/>`;
}

// Netherlands Antilles (1986-2010): white, a red vertical band through the middle, over it a blue
// horizontal band through the middle carrying five white stars in an oval. Drawn on the set's
// 640x480 canvas.
function netherlandsAntillesSvg() {
    const stars = [];
    for (let i = 0; i < 5; i++) {
        const a = (2 * Math.PI * i) / 5;
        stars.push(star(320 + 118 * Math.sin(a), 240 - 48 * Math.cos(a), 23));
    }
    return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 640 480">' +
        '<rect width="640" height="480" fill="#fff"/>' +
        '<rect x="284" width="72" height="480" fill="#dc171d"/>' +
        '<rect y="160" width="640" height="160" fill="#012a87"/>' +
        stars.join("") + "</svg>";
}

const drawnFlags = { AN: netherlandsAntillesSvg };

// The start-up screen shows a flag over a dark vignette, where a black or dark band (Germany's,
// Belgium's, ...) would vanish into the corner. Every flag therefore gets a thin light frame
// inside its edge: one pixel of the 100 % image (two of the 200 % one), the same on screen at
// either density. Drawn on the set's 640x480 canvas, which every flag of the set uses.
const frameColour = "#e0e0e0";
function framed(svgText) {
    const end = svgText.lastIndexOf("</svg>");
    if (end < 0 || !/viewBox="0 0 640 480"/.test(svgText))
        throw new Error("a flag that is not on the 640x480 canvas cannot be framed");
    const stroke = 640 / densities[0].width;
    const half = stroke / 2;
    const rect = `<rect x="${half.toFixed(3)}" y="${half.toFixed(3)}" ` +
        `width="${(640 - stroke).toFixed(3)}" height="${(480 - stroke).toFixed(3)}" ` +
        `fill="none" stroke="${frameColour}" stroke-width="${stroke.toFixed(3)}"/>`;
    return svgText.slice(0, end) + rect + svgText.slice(end);
}

function hasTool(name) {
    try {
        execFileSync(name, ["--version"], { stdio: "ignore" });
        return true;
    } catch {
        return false;
    }
}

if (!existsSync(svgDir)) {
    console.error("flag-icons is not installed; run npm ci in tools/flags");
    process.exit(1);
}
if (!hasTool("rsvg-convert")) {
    console.error("rsvg-convert is missing (Debian package librsvg2-bin)");
    process.exit(1);
}
const optimise = hasTool("optipng");

const codes = Object.values(continents).flat().map(([code]) => code);
if (!codes.includes("XX"))
    codes.push("XX");

const tmp = join(tmpdir(), `wb-flags-${process.pid}`);
mkdirSync(tmp, { recursive: true });
const greySvgPath = join(tmp, "xx-grey.svg");
writeFileSync(greySvgPath, greyUnknownSvg);

const sources = new Map();
const missing = [];
const drawn = [];
for (const code of codes) {
    const svg = join(svgDir, `${code.toLowerCase()}.svg`);
    if (existsSync(svg)) {
        sources.set(code, svg);
    } else if (drawnFlags[code]) {
        const path = join(tmp, `${code}.svg`);
        writeFileSync(path, drawnFlags[code]());
        sources.set(code, path);
        drawn.push(code);
    } else if (code === "XX") {
        sources.set(code, null);
    } else {
        missing.push(code);
    }
}

// Every source, the set's and our own, is framed into a copy beside the drawn ones.
for (const [code, svg] of sources) {
    const path = join(tmp, `${code}-framed.svg`);
    writeFileSync(path, framed(readFileSync(svg ?? greySvgPath, "utf8")));
    sources.set(code, path);
}

for (const { folder, width, height } of densities) {
    const outDir = join(assetDir, folder, "flags");
    mkdirSync(outDir, { recursive: true });
    // Start clean so a code dropped from the table or the set leaves no stale image behind.
    for (const name of readdirSync(outDir)) {
        if (name.endsWith(".png"))
            rmSync(join(outDir, name));
    }
    for (const [code, svg] of sources) {
        const png = join(outDir, `${code}.png`);
        execFileSync("rsvg-convert", ["-w", String(width), "-h", String(height), "-f", "png",
            "-o", png, svg ?? greySvgPath]);
        if (optimise)
            execFileSync("optipng", ["-quiet", "-o5", "-strip", "all", png]);
    }
}
rmSync(tmp, { recursive: true, force: true });

const version = JSON.parse(
    readFileSync(resolve(here, "node_modules/flag-icons/package.json"), "utf8")).version;
console.log(`flag-icons ${version}: wrote ${sources.size} flags per density` +
    (optimise ? " (optipng)" : " (optipng not found, PNGs left unoptimised)"));
if (drawn.length > 0)
    console.log(`drawn here, not in the set: ${drawn.join(" ")}`);
if (missing.length > 0)
    console.log(`no image in the set for: ${missing.join(" ")}`);
