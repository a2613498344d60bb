// Writes the browser build's page beside the linked game: index.html and sw.js with the build's
// version (a digest of what the game is made of) and download sizes filled in, and the manifest
// and icons and the sound processor as they are.
//
//   node make-page.mjs SOURCE_DIR SITE_DIR
import { createHash } from "node:crypto";
import { copyFileSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [source, site] = process.argv.slice(2);
const digest = createHash("sha256");
for (const file of ["wildbeast.js", "wildbeast.wasm", "wildbeast.data"]) {
  digest.update(readFileSync(join(site, file)));
}
for (const file of ["index.html", "sw.js", "sound.js", "manifest.json", "icon-192.png", "icon-512.png"]) {
  digest.update(readFileSync(join(source, file)));
}
const values = {
  VERSION: digest.digest("hex").slice(0, 16),
  WASM_SIZE: String(statSync(join(site, "wildbeast.wasm")).size),
  DATA_SIZE: String(statSync(join(site, "wildbeast.data")).size),
};
for (const file of ["index.html", "sw.js"]) {
  const text = readFileSync(join(source, file), "utf8").replace(/@([A-Z_]+)@/g, (all, name) => values[name] ?? all);
  writeFileSync(join(site, file), text);
}
for (const file of ["sound.js", "manifest.json", "icon-192.png", "icon-512.png"]) {
  copyFileSync(join(source, file), join(site, file));
}
