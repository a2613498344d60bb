// Figures of the browser build for the record (not a test): the first frame on a simulated
// fast-3G network, and frames per second in the wolf's level at device pixel ratios 1 and
// 2.625 beside a page that only clears its canvas (the floor: what the browser's software GPU
// costs for the canvas alone), and at 2.625 once more with the render scale's governor on
// (renderScale=auto), with the scales it stepped to, and at a fixed 0.5; and ("passes") what
// full-size passes alone cost the browser at 2.625: a trivial WebGL 2 page that clears, then
// stretches a texture of the canvas's size (or half of it) over the canvas by a linear blit or
// by a textured triangle, or draws N blended full-screen triangles.
//
// In headless chromium with --disable-gpu the canvas is composited in software: every frame
// the renderer reads the whole canvas back (the trace's GLES2::ReadPixels under
// LayerTreeHost::DoUpdateLayers), which waits for all of the frame's WebGL work, so each
// full-size pass of ours shows in the frame rate one for one.
//
//   node tests/web/figures/measure.mjs SITE_DIR [first-frame|fps|passes]...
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
writeFileSync(join(site, "passes.html"), `<!doctype html><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{width:100vw;height:100vh;display:block}</style>
<canvas id=c></canvas><script>
const q = new URLSearchParams(location.search), how = q.get("how") || "", n = +(q.get("n") || 0);
const c = document.getElementById("c"), r = devicePixelRatio;
const W = c.width = Math.floor(innerWidth * r), H = c.height = Math.floor(innerHeight * r);
const TW = Math.round(W * +(q.get("size") || 1)), TH = Math.round(H * +(q.get("size") || 1));
// The attributes the game's context has (emscripten's EGL from SDL's config: no alpha, depth,
// stencil or antialias; the drawing buffer not preserved).
const gl = c.getContext("webgl2", { alpha: false, antialias: false, depth: false, stencil: false }); window.frames_ = 0;
const program = (fragment) => {
  const p = gl.createProgram();
  for (const [type, text] of [[gl.VERTEX_SHADER, "#version 300 es\\nout vec2 uv; void main() { vec2 v = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0; uv = v; gl_Position = vec4(v * 2.0 - 1.0, 0, 1); }"],
                              [gl.FRAGMENT_SHADER, "#version 300 es\\nprecision mediump float; in vec2 uv; out vec4 o; uniform sampler2D t; " + fragment]]) {
    const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); gl.attachShader(p, s);
  }
  gl.linkProgram(p); return p;
};
const flat = program("void main() { o = vec4(0.2, 0.4, 0.3, 0.1); }"), stretch = program("void main() { o = texture(t, uv); }");
gl.bindVertexArray(gl.createVertexArray());
const texture = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, texture);
gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, TW, TH);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR); gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
const fbo = gl.createFramebuffer(); gl.bindFramebuffer(gl.FRAMEBUFFER, fbo);
gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
(function f(t) {
  gl.bindFramebuffer(gl.FRAMEBUFFER, how ? fbo : null); gl.viewport(0, 0, how ? TW : W, how ? TH : H);
  gl.clearColor((t / 1000) % 1, 0.5, 0.5, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  gl.bindFramebuffer(gl.FRAMEBUFFER, null); gl.viewport(0, 0, W, H);
  if (how === "blit") {
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, fbo);
    gl.blitFramebuffer(0, 0, TW, TH, 0, 0, W, H, gl.COLOR_BUFFER_BIT, gl.LINEAR);
  } else if (how === "draw") {
    gl.useProgram(stretch); gl.drawArrays(gl.TRIANGLES, 0, 3);
  }
  gl.useProgram(flat); gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
  for (let i = 0; i < n; i++) gl.drawArrays(gl.TRIANGLES, 0, 3);
  gl.disable(gl.BLEND);
  window.frames_++; requestAnimationFrame(f);
})(0);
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
if (runs.includes("passes")) {
  const cases = [["clear only", ""], ["+ a linear blit of a full-size texture", "how=blit"],
                 ["+ the same texture drawn (a textured triangle)", "how=draw"],
                 ["+ a linear blit of a half-size texture", "how=blit&size=0.5"],
                 ["+ the half-size texture drawn", "how=draw&size=0.5"],
                 ["+ 2 blended full-screen triangles", "n=2"], ["+ 4 blended full-screen triangles", "n=4"]];
  for (const [what, query] of cases) {
    const { context, page } = await phonePage(2.625);
    await page.goto(`${base}passes.html?${query}`);
    await new Promise((r) => setTimeout(r, 1000));
    console.log(`ratio 2.625, a trivial page that clears ${what}: ${(await fps(page, 5)).toFixed(1)} frames/s`);
    await context.close();
  }
}
await browser.close();
server.kill();
rmSync(profile, { recursive: true, force: true });
rmSync(join(site, "clear-only.html"), { force: true });
rmSync(join(site, "passes.html"), { force: true });
