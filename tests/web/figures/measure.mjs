// Figures of the browser build for the record (not a test): the first frame on a simulated
// fast-3G network, and frames per second in the wolf's level at device pixel ratios 1 and
// 2.625 beside a page that only clears its canvas (the floor: what the browser's software GPU
// costs for the canvas alone), and at 2.625 once more with the render scale's governor on
// (renderScale=auto), with the scales it stepped to, and at a fixed 0.5.
//
//   node tests/web/figures/measure.mjs SITE_DIR [first-frame|fps]...
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

const top = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
const puppeteer = createRequire(join(top, "build/web-deps/node/"))("puppeteer-core");
const [site, ...what] = process.argv.slice(2);
const runs = what.length ? what : ["first-frame", "fps"];

const server = spawn(process.execPath, [join(top, "scripts/web-serve.mjs"), "--root", site, "--port", "0"],
                     { stdio: ["ignore", "pipe", "inherit"] });
const base = await new Promise((ok) => server.stdout.on("data", (d) => {
  const m = /serving (http:\S+)/.exec(String(d));
  if (m) ok(m[1]);
}));
writeFileSync(join(site, "clear-only.html"), `<!doctype html><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{width:100vw;height:100vh;display:block}</style>
<canvas id=c></canvas><script>
const c = document.getElementById("c"), r = devicePixelRatio;
c.width = Math.floor(innerWidth * r); c.height = Math.floor(innerHeight * r);
const gl = c.getContext("webgl2"); window.frames_ = 0;
(function f(t) { gl.clearColor((t / 1000) % 1, 0.5, 0.5, 1); gl.clear(gl.COLOR_BUFFER_BIT); window.frames_++; requestAnimationFrame(f); })(0);
</script>`);
const profile = mkdtempSync(join(tmpdir(), "wb-measure-"));
const args = ["--disable-gpu", "--no-first-run", "--enable-unsafe-swiftshader", `--user-data-dir=${profile}`];
if (process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args });

async function phonePage(ratio) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: { width: 412, height: 915, deviceScaleFactor: ratio, isMobile: true, hasTouch: true },
                       userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 Mobile Safari/537.36" });
  return { context, page };
}
const framesOf = (page) => page.evaluate(() => window.frames_ ?? (window.wildbeast ? window.wildbeast.framesRun() : 0));
async function fps(page, seconds = 6) {
  const f0 = await framesOf(page), t0 = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  return ((await framesOf(page)) - f0) / ((Date.now() - t0) / 1000);
}

if (runs.includes("first-frame")) {
  const { context, page } = await phonePage(2.625);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 150,
    downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  const first = new Promise((ok) => page.on("console", (m) => { if (/First frame/.test(m.text())) ok(m.text()); }));
  await page.goto(`${base}?debugGeography=DE`, { waitUntil: "domcontentloaded" });
  console.log(`fast 3G: ${await first} (${(bytes / 1e6).toFixed(2)} MB over the wire)`);
  await context.close();
}
if (runs.includes("fps")) {
  for (const ratio of [1, 2.625]) {
    const { context, page } = await phonePage(ratio);
    await page.goto(`${base}?scene=Wolf&ads=silent`);
    await page.waitForFunction(() => window.wildbeast && window.wildbeast.framesRun() > 30, { timeout: 120000 });
    const game = await fps(page);
    await page.goto(`${base}clear-only.html`);
    await new Promise((r) => setTimeout(r, 1000));
    const floor = await fps(page);
    console.log(`ratio ${ratio}: the wolf's level ${game.toFixed(1)} frames/s; a page that only clears ${floor.toFixed(1)} frames/s`);
    await context.close();
  }
  for (const scale of ["auto", "0.5"]) {
    const { context, page } = await phonePage(2.625);
    const scales = [];
    page.on("console", (m) => { const s = /Render scale (\S+)/.exec(m.text()); if (s) scales.push(s[1]); });
    await page.goto(`${base}?scene=Wolf&ads=silent&renderScale=${scale}`);
    await page.waitForFunction(() => window.wildbeast && window.wildbeast.framesRun() > 30, { timeout: 120000 });
    await new Promise((r) => setTimeout(r, 10000)); // the governor's steps, half a second each
    const governed = await fps(page);
    console.log(`ratio 2.625, renderScale=${scale}: the wolf's level ${governed.toFixed(1)} frames/s (scales stepped to: ${scales.join(", ") || "none"})`);
    await context.close();
  }
}
await browser.close();
server.kill();
rmSync(profile, { recursive: true, force: true });
rmSync(join(site, "clear-only.html"), { force: true });
