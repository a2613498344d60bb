#!/usr/bin/env node
// Draws the globe's texture: an equirectangular map (left edge lng -180, right edge +180, top row
// lat +90, bottom row -90) with blue sea, land in greens and tans, ice for Antarctica and
// Greenland, and thin darker country borders. The shapes are Natural Earth's 1:50m countries
// from the world-atlas TopoJSON; d3-geo projects them into an SVG that rsvg-convert rasterises at
// both densities.
//
// Usage: node generate.mjs [--svg OUT.svg]   (--svg also keeps the drawing for inspection)

import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { tmpdir } from "node:os";
import { geoEquirectangular, geoPath } from "d3-geo";
import { feature, mesh } from "topojson-client";

const here = dirname(fileURLToPath(import.meta.url));
const assetDir = resolve(here, "../../assets");
const world = JSON.parse(readFileSync(resolve(here, "node_modules/world-atlas/countries-50m.json"), "utf8"));

// The drawing is made at the larger size; the smaller is the same SVG rasterised at half size.
const W = 2048, H = 1024;
const densities = [
    { folder: "100percent", width: 1024, height: 512 },
    { folder: "200percent", width: 2048, height: 1024 },
];

const sea = "#2f6aa3";
const coast = "#24507c";
const border = "#3b4a2c";
const ice = "#e9eef0";
const greens = ["#6d9b4a", "#7aa653", "#5f8f44", "#86ad5c"];
const tans = ["#cdb07a", "#c4a46c", "#d6bc88"];

// ISO 3166 numeric codes of the countries drawn as ice and as dry land; everything else is green.
const iceCodes = new Set(["010", "304"]);
const dryCodes = new Set([
    "004", "012", "036", "148", "364", "368", "398", "400", "414", "434", "466", "478", "496",
    "512", "516", "562", "586", "634", "682", "732", "760", "784", "788", "795", "818", "860",
    "887", "729", "072", "504", "032", "152",
]);

function colourOf(id, index) {
    if (iceCodes.has(id))
        return ice;
    const palette = dryCodes.has(id) ? tans : greens;
    const n = Number.parseInt(id ?? String(index), 10) || index;
    return palette[n % palette.length];
}

const projection = geoEquirectangular().scale(W / (2 * Math.PI)).translate([W / 2, H / 2]).precision(0.1);
const path = geoPath(projection);
const round = (d) => d.replace(/\d+\.\d+/g, (n) => Number(n).toFixed(1));

const countries = feature(world, world.objects.countries).features;
const parts = [];
parts.push(`<svg xmlns="http://www.w3.org/2000/svg" width="${W}" height="${H}" viewBox="0 0 ${W} ${H}">`);
parts.push(`<rect width="${W}" height="${H}" fill="${sea}"/>`);
countries.forEach((c, i) => {
    const d = path(c);
    if (d)
        parts.push(`<path d="${round(d)}" fill="${colourOf(c.id, i)}"/>`);
});
// Outlines: coasts (arcs used by one country) in dark blue, borders (shared arcs) dark green.
const coasts = path(mesh(world, world.objects.countries, (a, b) => a === b));
const borders = path(mesh(world, world.objects.countries, (a, b) => a !== b));
parts.push(`<path d="${round(coasts)}" fill="none" stroke="${coast}" stroke-width="1.2" stroke-linejoin="round"/>`);
parts.push(`<path d="${round(borders)}" fill="none" stroke="${border}" stroke-width="1.1" stroke-linejoin="round"/>`);
// Antarctica's outline runs along the bottom edge (lat -90); the ice goes right to the pole.
parts.push(`<rect y="${H - 4}" width="${W}" height="4" fill="${ice}"/>`);
parts.push("</svg>");
const svg = parts.join("\n");

const keep = process.argv.indexOf("--svg");
const tmp = join(tmpdir(), `wb-globe-${process.pid}`);
mkdirSync(tmp, { recursive: true });
const svgPath = keep > 0 ? process.argv[keep + 1] : join(tmp, "globe.svg");
writeFileSync(svgPath, svg);

let optimise = true;
try {
    execFileSync("optipng", ["--version"], { stdio: "ignore" });
} catch {
    optimise = false;
}
for (const { folder, width, height } of densities) {
    mkdirSync(join(assetDir, folder), { recursive: true });
    const png = join(assetDir, folder, "globe.png");
    execFileSync("rsvg-convert", ["-w", String(width), "-h", String(height), "-f", "png", "-o", png, svgPath]);
    if (optimise)
        execFileSync("optipng", ["-quiet", "-o2", "-strip", "all", png]);
    console.log(`${png}: ${width}x${height}`);
}
rmSync(tmp, { recursive: true, force: true });
