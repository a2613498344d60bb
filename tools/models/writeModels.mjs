// Writes each model as a glTF binary into a folder, or with --check only compares: the step
// that generate.mjs and ../level/props.mjs end with.

import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { writeGlb } from "./glb.mjs";

// `models` maps a name to a builder returning either its primitives or { primitives, rig }.
// Exits the process: 1 under --check when a checked-in model differs from a fresh build.
export function writeModels(outDir, models) {
    const check = process.argv.includes("--check");
    mkdirSync(outDir, { recursive: true });
    let stale = 0;
    for (const [name, build] of Object.entries(models)) {
        const built = build();
        const glb = Array.isArray(built) ? writeGlb(name, built) : writeGlb(name, built.primitives, built.rig);
        const path = join(outDir, `${name}.glb`);
        if (check) {
            if (!existsSync(path) || !readFileSync(path).equals(glb)) {
                console.error(`${path} differs from a fresh run`);
                stale++;
            }
        } else {
            writeFileSync(path, glb);
            console.log(`${name}.glb: ${glb.length} bytes`);
        }
    }
    process.exit(stale > 0 ? 1 : 0);
}
