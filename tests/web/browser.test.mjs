// The browser build in a real browser: Debian's chromium, driven by puppeteer-core (which
// downloads no browser), on a phone's viewport with touch. One road through the game, as a
// player on a phone in Germany takes it:
//   1. the start screen draws the German flag's bands and the consent panel (canvas pixels);
//   2. a touch on "No" stores "NPA" 1, and a reload of the page still finds it in the database;
//   3. in the menu a touch on "Play the wolf" loads the level, which is drawn; a drag of the
//      on-screen stick walks the wolf (its logged position moves);
// and any page error, console error or WebGL error fails it. Figures (first frame, frames per
// second, memory) are printed for the record, not judged.
//
//   node --test tests/web/        (after scripts/web.sh; WB_WEB_SITE, WB_CHROMIUM override)
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";
import { createRequire } from "node:module";

const top = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const require = createRequire(join(top, "build/web-deps/node/"));
const puppeteer = require("puppeteer-core");
const site = process.env.WB_WEB_SITE || join(top, "build/web");
const chromium = process.env.WB_CHROMIUM || "/usr/bin/chromium";
const shots = join(top, "build/web-test");
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

let server, base, browser, page, profile;
const lines = [];    // every console line of the page, in order
const problems = []; // page errors, console errors, WebGL errors

// --- A PNG reader: 8-bit RGB or RGBA, not interlaced (what Chromium's screenshots are).
function readPng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString("ascii", pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, "8 bits per channel");
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, "RGB or RGBA");
    } else if (type === "IDAT") {
      data.push(body);
    }
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (line[i] + predictor) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4;
      pixels[o] = line[x * channels];
      pixels[o + 1] = line[x * channels + 1];
      pixels[o + 2] = line[x * channels + 2];
      pixels[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, at: (x, y) => [...pixels.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)] };
}

async function screenshot(name) {
  const png = Buffer.from(await page.screenshot({ type: "png" }));
  writeFileSync(join(shots, name), png);
  return readPng(png);
}

// Waits until a console line matches (looking at lines from `from` on); gives the line.
async function lineMatching(pattern, from = 0, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = lines.slice(from).find((l) => pattern.test(l));
    if (found) return found;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail(`no console line ${pattern} within ${seconds} s; the last lines:\n` +
              lines.slice(-15).join("\n"));
}

async function hook(name, ...args) {
  return page.evaluate((n, a) => window.wildbeast[n](...a), name, args);
}

async function until(what, condition, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const value = await condition();
    if (value) return value;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail(`gave up waiting for ${what}`);
}

// A finger on the middle of a retained-UI object, through the browser's touch events.
async function tap(path) {
  const r = await until(`${path} on screen`, () => hook("objectRect", path));
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = spawn(process.execPath, [join(top, "scripts/web-serve.mjs"), "--root", site,
                                    "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  base = await new Promise((ok, fail) => {
    server.stdout.on("data", (d) => {
      const m = /serving (http:\S+)/.exec(String(d));
      if (m) ok(m[1]);
    });
    server.on("exit", (code) => fail(new Error(`the server ended (${code})`)));
  });
  profile = mkdtempSync(join(tmpdir(), "wb-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--enable-unsafe-swiftshader", `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox"); // root has none
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  page = await browser.newPage();
  await page.emulate({ viewport: phone,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 Mobile Safari/537.36" });
  page.on("console", (m) => {
    const text = m.text();
    lines.push(text);
    if (process.env.WB_WEB_TEST_VERBOSE) console.log(`  page: ${text}`);
    // Chromium's own note about read-backs for its screenshots is no fault of the game's.
    if (/GPU stall due to ReadPixels/.test(text)) return;
    if (m.type() === "error" || /WebGL|GL_INVALID|INVALID_/.test(text)) problems.push(text);
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test("a phone in Germany: flag and consent, 'No' kept across a reload, the wolf walks", async (t) => {
  const version = await browser.version();
  await page.goto(`${base}?debugGeography=DE&narrate=1`);

  await t.test("the start screen shows the German flag and the consent panel", async () => {
    await lineMatching(/CountryDetection\.Locate: Located! - DE, Germany, Europe/);
    const panel = await until("the consent panel", () => hook("objectRect", "GDPRPanel"));
    await until("frames after the panel", async () => (await hook("framesRun")) > 30);
    const shot = await screenshot("start-consent.png");
    const ratio = shot.width / phone.width;
    // The flag sits top-left: down a column through it, black, red and gold bands of one
    // height each, in that order.
    let column = null;
    for (let x = 0; x < shot.width / 4 && !column; x++) {
      for (let y = 0; y < shot.height / 8; y++) {
        const [r, g, b] = shot.at(x, y);
        if (r > 180 && g < 60 && b < 60) { column = x + 10; break; }
      }
    }
    assert.ok(column !== null, "red of the flag found in the top-left corner");
    const band = (y) => {
      const [r, g, b] = shot.at(column, y);
      if (r < 40 && g < 40 && b < 40) return "black";
      if (r > 180 && g < 60 && b < 60) return "red";
      if (r > 200 && g > 150 && b < 80) return "gold";
      return "other";
    };
    const runs = [];
    for (let y = 0; y < shot.height / 8; y++) {
      const kind = band(y);
      if (runs.length && runs.at(-1).kind === kind) runs.at(-1).rows++;
      else runs.push({ kind, rows: 1 });
    }
    const red = runs.findIndex((r) => r.kind === "red");
    assert.equal(runs[red + 1]?.kind, "gold", `gold below red: ${JSON.stringify(runs)}`);
    assert.equal(runs[red - 1]?.kind, "black", `black above red: ${JSON.stringify(runs)}`);
    assert.ok(Math.abs(runs[red].rows - runs[red + 1].rows) <= 2, "bands of one height");
    assert.ok(runs[red - 1].rows >= runs[red].rows - 2, "the black band is as tall");
    // The panel's own face, and its blue "No" button, at the places the game laid them out.
    const no = await hook("objectRect", "GDPRPanel/No");
    const inside = (r, fx, fy) => shot.at(Math.round((r.x + r.width * fx) * ratio),
                                          Math.round((r.y + r.height * fy) * ratio));
    const [pr, pg, pb] = inside(panel, 0.5, 0.97);
    assert.ok(pr < 60 && pg < 60 && pb < 70 && pr + pg + pb > 20, `panel face ${[pr, pg, pb]}`);
    const [nr, ng, nb] = inside(no, 0.08, 0.5);
    assert.ok(nb > 150 && nr < 90 && ng > 80, `"No" is blue: ${[nr, ng, nb]}`);
  });

  await t.test("'No' by touch stores NPA 1, and a reload finds it in the database", async () => {
    const from = lines.length;
    await tap("GDPRPanel/No");
    await lineMatching(/Loading scene "Menu"/, from);
    await lineMatching(/Preferences stored/, from);
    assert.equal((await hook("preferences")).NPA, 1);
    const reloadAt = lines.length;
    await page.reload();
    const start = await lineMatching(/Preferences at start: /, reloadAt);
    assert.equal(JSON.parse(start.replace(/.*Preferences at start: /, "")).NPA, 1, start);
    assert.deepEqual(await hook("preferences"), { CountryCode: "DE", NPA: 1 });
  });

  await t.test("the wolf's level is drawn and its stick walks the wolf", async () => {
    let from = lines.length;
    await tap("GDPRPanel/No"); // Germany asks at every start
    await lineMatching(/Loading scene "Menu"/, from);
    from = lines.length;
    await tap("Menu/Wolf");
    await lineMatching(/Loading scene "Wolf"/, from);
    // The menu's interstitial may cover the level's start: Escape closes it, as on a desktop.
    await new Promise((r) => setTimeout(r, 1500));
    if (await hook("adOnScreen")) {
      await page.keyboard.press("Escape");
      await until("the interstitial closed", async () => !(await hook("adOnScreen")));
    }
    const stick = await until("the on-screen stick", () => hook("stickRect"));
    const before = await hook("objectPosition", "Wolf");
    const frames0 = await hook("framesRun"), time0 = Date.now();
    // Push the stick forward and hold it for 90 frames (a second and a half of game time,
    // however slowly the software GPU draws them).
    const cx = stick.x + stick.width / 2, cy = stick.y + stick.height / 2;
    await page.touchscreen.touchStart(cx, cy);
    for (let i = 1; i <= 8; i++) await page.touchscreen.touchMove(cx, cy - (stick.height / 2) * i / 8);
    await until("90 frames", async () => (await hook("framesRun")) > frames0 + 90, 60);
    const during = await hook("objectPosition", "Wolf");
    const walkLine = lines.find((l) => /^\[info\] Wolf at .*moving [12]/.test(l));
    await page.touchscreen.touchEnd();
    const fps = ((await hook("framesRun")) - frames0) / ((Date.now() - time0) / 1000);
    const moved = Math.hypot(during[0] - before[0], during[2] - before[2]);
    assert.ok(moved > 0.5, `the wolf moved: ${before} -> ${during}`);
    assert.ok(walkLine, "the log tells the wolf walking");
    const shot = await screenshot("wolf-level.png");
    // A level, not an empty screen: many colours over the picture.
    const colours = new Set();
    for (let y = 0; y < shot.height; y += 16) {
      for (let x = 0; x < shot.width; x += 16) colours.add(shot.at(x, y).map((c) => c >> 3).join());
    }
    assert.ok(colours.size > 60, `the level is drawn (${colours.size} colours)`);
    assert.equal(await hook("glError"), 0, "no WebGL error flag");
    const first = lines.find((l) => /First frame/.test(l));
    const memory = await hook("memory");
    console.log(`# ${version}, ${await page.evaluate(() => {
      const gl = document.createElement("canvas").getContext("webgl2");
      const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "?";
    })}`);
    console.log(`# ${first}; ${fps.toFixed(1)} frames per second in the level; ` +
                `wasm heap ${(memory.wasmHeapBytes / 1048576).toFixed(0)} MiB, ` +
                `JS heap ${(memory.jsHeapBytes / 1048576).toFixed(1)} MiB`);
  });

  assert.deepEqual(problems, [], "no page, console or WebGL error");
});
