// The browser build in a real browser: Debian's chromium, driven by puppeteer-core (which
// downloads no browser), on a phone's viewport with touch. One road through the game, as a
// player on a phone in Germany takes it:
//   1. the start screen draws the German flag's bands and the consent panel (canvas pixels);
//   2. a touch on "No" stores "NPA" 1, and a reload of the page still finds it in the database;
//   3. in the menu a touch on "Play the wolf" loads the level, which is drawn; a drag of the
//      on-screen stick walks the wolf (its logged position moves);
// then, on that road: the name typed through the page's hidden input, the WebGL context lost
// and given back, the tab hidden and shown (the sound suspended); and any page error, console
// error or WebGL error fails it. Before that road, the page itself, each in a profile of its own
// (first: a page the road has been on keeps its downloads from a network's throttling):
// the lookup address of config.json asked with no query, the progress bar on a slow network, a
// broken download and a browser without WebGL 2 told in plain words, the manifest, and a
// second visit started by the service worker with the server gone. Figures (first frame,
// frames per second, memory) are printed for the record, not judged.
//
//   node --test tests/web/        (after scripts/web.sh; WB_WEB_SITE, WB_CHROMIUM override)
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { cpSync, mkdtempSync, rmSync, writeFileSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";
import { createRequire } from "node:module";

const top = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const require = createRequire(join(top, "build/web-deps/node/"));
const puppeteer = require("puppeteer-core");
const built = process.env.WB_WEB_SITE || join(top, "build/web");
const chromium = process.env.WB_CHROMIUM || "/usr/bin/chromium";
const shots = join(top, "build/web-test");
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

let server, base, browser, page, profile, site, lookup;
const lookups = []; // the paths the loopback lookup service was asked for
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

// The page's server (scripts/web-serve.mjs) on a free port: the process and its address.
async function serve(root) {
  const child = spawn(process.execPath, [join(top, "scripts/web-serve.mjs"), "--root", root,
                                         "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const address = await new Promise((ok, fail) => {
    child.stdout.on("data", (d) => {
      const m = /serving (http:\S+)/.exec(String(d));
      if (m) ok(m[1]);
    });
    child.on("exit", (code) => fail(new Error(`the server ended (${code})`)));
  });
  return { child, address };
}

// A page in a browser profile of its own (no service worker, no storage of the main road's).
async function freshPage() {
  const context = await browser.createBrowserContext();
  const fresh = await context.newPage();
  await fresh.emulate({ viewport: phone,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 Mobile Safari/537.36" });
  const said = [];
  fresh.on("console", (m) => said.push(m.text()));
  return { context, page: fresh, said };
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  // A lookup service on another origin, as a host's would be: it answers Germany, with the CORS
  // header a page needs to read it.
  lookup = createServer((request, response) => {
    lookups.push(request.url);
    response.writeHead(200, { "Content-Type": "application/json", "Access-Control-Allow-Origin": "*" });
    response.end('{"geoplugin_countryCode":"DE","geoplugin_longitude":"10.45","geoplugin_latitude":"51.16"}');
  });
  await new Promise((ok) => lookup.listen(0, "127.0.0.1", ok));
  // The build as a host has it, with the host's own config.json beside the page (no rebuild).
  site = mkdtempSync(join(tmpdir(), "wb-site-"));
  cpSync(built, site, { recursive: true });
  writeFileSync(join(site, "config.json"),
                JSON.stringify({ ipLookupUrl: `http://127.0.0.1:${lookup.address().port}` }));
  ({ child: server, address: base } = await serve(site));
  profile = mkdtempSync(join(tmpdir(), "wb-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
                `--user-data-dir=${profile}`];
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
  lookup?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
  if (site) rmSync(site, { recursive: true, force: true });
});

test("the page: settings, progress, failures told, installable, and offline", async (t) => {
  await t.test("with no query the lookup address of config.json is asked, and Germany is asked for consent", { timeout: 120000 }, async () => {
    const { context, page: fresh, said } = await freshPage();
    const asked = lookups.length;
    await fresh.goto(base);
    await until("the consent panel", () => fresh.evaluate(() => window.wildbeast.objectRect("GDPRPanel")), 60);
    assert.deepEqual(lookups.slice(asked), ["/json.gp"]);
    assert.ok(said.some((l) => /Located! - DE, Germany, Europe/.test(l)), said.slice(-10).join("\n"));
    await context.close();
  });

  await t.test("the start screen's fullscreen toggle goes into fullscreen and out", { timeout: 120000 }, async () => {
    const { context, page: fresh } = await freshPage();
    await fresh.goto(`${base}?debugGeography=DE`);
    assert.ok(await fresh.evaluate(() => document.fullscreenEnabled), "the browser has the Fullscreen API");
    await fresh.waitForSelector("#fullscreen:not([hidden])", { timeout: 60000 });
    await fresh.click("#fullscreen");
    await until("fullscreen", () => fresh.evaluate(() => !!document.fullscreenElement));
    await fresh.click("#fullscreen");
    await until("fullscreen left", () => fresh.evaluate(() => !document.fullscreenElement));
    await context.close();
  });

  await t.test("a page whose settings name no lookup address says so, and the player types the code", { timeout: 120000 }, async () => {
    const bare = mkdtempSync(join(tmpdir(), "wb-site-bare-"));
    cpSync(built, bare, { recursive: true });
    rmSync(join(bare, "config.json"), { force: true });
    const other = await serve(bare);
    const { context, page: fresh, said } = await freshPage();
    await fresh.goto(other.address);
    await until("the warning", async () => said.some((l) => /No lookup address is set/.test(l)), 60);
    await until("frames", async () => (await fresh.evaluate(() => window.wildbeast.framesRun())) > 30);
    writeFileSync(join(shots, "start-no-address.png"), await fresh.screenshot({ type: "png" }));
    assert.ok(!said.some((l) => /Loading scene "Menu"/.test(l)), "nothing decided for the player");
    assert.equal((await fresh.evaluate(() => window.wildbeast.preferences())).NPA, undefined);
    // A tap on the flag opens the code entry: the hidden input takes the phone's typing.
    await fresh.touchscreen.tap(30, 24);
    await until("the hidden input focused", () => fresh.evaluate(() => document.activeElement.id === "typing"));
    await fresh.keyboard.type("de");
    await fresh.keyboard.press("Enter");
    await until("the typed country", async () => said.some((l) => /Located! - DE, Germany, Europe/.test(l)));
    await context.close();
    other.child.kill();
    rmSync(bare, { recursive: true, force: true });
  });

  await t.test("on a slow network the progress bar shows a growing share of the download", { timeout: 120000 }, async () => {
    const own = await serve(site); // an origin of its own: nothing of it kept by the browser
    const { context, page: fresh } = await freshPage();
    await fresh.bringToFront();
    // Slower than fast 3G, so that the test sees several steps in a few seconds (CDP's
    // Network.emulateNetworkConditions, through puppeteer's own session of the page).
    await fresh.emulateNetworkConditions({ download: 4e6 / 8, upload: 750e3 / 8, latency: 150 });
    await fresh.goto(own.address, { waitUntil: "domcontentloaded" });
    const shares = [];
    for (let i = 0; i < 12; i++) {
      await new Promise((r) => setTimeout(r, 500));
      shares.push(await fresh.evaluate(() => {
        const p = document.getElementById("progress");
        return document.getElementById("loading").hidden ? 1 : p.value / p.max;
      }));
      if (i === 4) writeFileSync(join(shots, "progress.png"), await fresh.screenshot({ type: "png" }));
    }
    const between = shares.filter((s) => s > 0 && s < 1);
    assert.ok(between.length >= 3, `several steps between 0 and 1: ${shares}`);
    assert.ok(between.every((s, i) => i === 0 || s >= between[i - 1]), `growing: ${shares}`);
    assert.ok(between.at(-1) > between[0], `growing: ${shares}`);
    await context.close();
    own.child.kill();
  });

  await t.test("a broken download and a missing wasm are told, with a button that tries again", { timeout: 120000 }, async () => {
    for (const [name, how] of [["wildbeast.data", "abort"], ["wildbeast.wasm", 404]]) {
      const { context, page: fresh } = await freshPage();
      await fresh.setRequestInterception(true);
      fresh.on("request", (r) => {
        if (!r.url().endsWith(name)) return r.continue();
        return how === "abort" ? r.abort("connectionreset") : r.respond({ status: 404, body: "" });
      });
      await fresh.goto(base);
      await fresh.waitForSelector("#problem:not([hidden])", { timeout: 30000 });
      const text = await fresh.$eval("#problem-text", (e) => e.textContent);
      assert.match(text, new RegExp(`could not be loaded.*${name.replace(".", "\\.")}`), text);
      assert.equal(await fresh.$eval("#retry", (e) => e.textContent), "Try again");
      if (how === "abort") writeFileSync(join(shots, "download-failed.png"), await fresh.screenshot({ type: "png" }));
      const reloaded = fresh.waitForNavigation();
      await fresh.click("#retry");
      await reloaded;
      await context.close();
    }
  });

  await t.test("a browser without WebGL 2 is told so in plain words", { timeout: 120000 }, async () => {
    const { context, page: fresh } = await freshPage();
    await fresh.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : real.call(this, kind, ...rest);
      };
    });
    await fresh.goto(base);
    await fresh.waitForSelector("#problem:not([hidden])", { timeout: 30000 });
    assert.match(await fresh.$eval("#problem-text", (e) => e.textContent), /cannot draw the game/);
    await context.close();
  });

  await t.test("the manifest makes it installable, and a second visit starts with the server gone", { timeout: 120000 }, async () => {
    // Its own origin, so the main road's worker is not in it; in the browser's own profile, as
    // an incognito one cannot install.
    const own = await serve(site);
    const fresh = await browser.newPage();
    await fresh.emulate({ viewport: phone, userAgent: await page.evaluate(() => navigator.userAgent) });
    const said = [];
    fresh.on("console", (m) => said.push(m.text()));
    await fresh.goto(own.address);
    const cdp = await fresh.createCDPSession();
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, [], JSON.stringify(manifest.errors));
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.display, "fullscreen");
    assert.equal(parsed.orientation, "portrait");
    assert.deepEqual(parsed.icons.map((i) => i.sizes).sort(), ["192x192", "512x512"]);
    await fresh.evaluate(() => navigator.serviceWorker.ready);
    await until("the page controlled by its worker", () => fresh.evaluate(() => !!navigator.serviceWorker.controller));
    const installable = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installable.installabilityErrors, [], JSON.stringify(installable));
    own.child.kill();
    await new Promise((r) => own.child.once("exit", r));
    const from = said.length;
    await fresh.reload();
    await until("the first frame offline", async () => said.slice(from).some((l) => /First frame/.test(l)), 60);
    await fresh.close();
  });
});

test("a phone in Germany: flag and consent, 'No' kept across a reload, the wolf walks", async (t) => {
  const version = await browser.version();
  await page.goto(`${base}?debugGeography=DE&narrate=1`);

  await t.test("the start screen shows the German flag and the consent panel", { timeout: 120000 }, async () => {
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
    assert.ok(Math.abs(runs[red].rows - runs[red + 1].rows) <= 4, `bands of one height: ${JSON.stringify(runs)}`);
    assert.ok(runs[red - 1].rows >= runs[red].rows - 4, "the black band is as tall"); // (the frame takes a row or two)
    // The panel's own face, and its blue "No" button, at the places the game laid them out.
    const no = await hook("objectRect", "GDPRPanel/No");
    const inside = (r, fx, fy) => shot.at(Math.round((r.x + r.width * fx) * ratio),
                                          Math.round((r.y + r.height * fy) * ratio));
    const [pr, pg, pb] = inside(panel, 0.5, 0.97);
    assert.ok(pr < 60 && pg < 60 && pb < 70 && pr + pg + pb > 20, `panel face ${[pr, pg, pb]}`);
    const [nr, ng, nb] = inside(no, 0.08, 0.5);
    assert.ok(nb > 150 && nr < 90 && ng > 80, `"No" is blue: ${[nr, ng, nb]}`);
  });

  await t.test("'No' by touch stores NPA 1, and a reload finds it in the database", { timeout: 120000 }, async () => {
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

  await t.test("in the menu a tap on the name field lets the phone's keyboard type the name", { timeout: 120000 }, async () => {
    const from = lines.length;
    await tap("GDPRPanel/No"); // Germany asks at every start
    await lineMatching(/Loading scene "Menu"/, from);
    await until("frames in the menu", async () => (await hook("framesRun")) > 20);
    const shot = await screenshot("menu.png");
    // The menu's picture fills the phone's screen: no black band at the top or the bottom.
    const blackRow = (y) => {
      for (let x = 0; x < shot.width; x += 8) {
        const [r, g, b] = shot.at(x, y);
        if (r + g + b > 30) return false;
      }
      return true;
    };
    assert.ok(!blackRow(2) && !blackRow(shot.height - 3), "no bars above or below the menu");
    assert.ok(await page.$eval("#fullscreen", (e) => e.hidden), "the page's toggle is the start screen's");
    const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id);
    assert.notEqual(await focused(), "typing", "nothing takes typing before the tap");
    await tap("Menu/Name");
    await until("the hidden input focused", async () => (await focused()) === "typing");
    await page.keyboard.type("Ann");
    await until("the name typed", async () => (await hook("preferences")).PlayerName === "Ann");
    await page.keyboard.press("Backspace");
    await page.keyboard.type("na");
    await until("the name edited", async () => (await hook("preferences")).PlayerName === "Anna");
    await page.keyboard.press("Enter");
    await until("the input let go", async () => (await focused()) !== "typing");
  });

  await t.test("the wolf's level is drawn and its stick walks the wolf", { timeout: 120000 }, async () => {
    const from = lines.length;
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

  await t.test("at render scale 0.5 the level's scene is scaled, drawn straight into the canvas, and its controls stay sharp", { timeout: 120000 }, async () => {
    // The same level, just started, at scale 1 and at 0.5: the stick (drawn at the canvas's
    // resolution either way) is the same pixels, the scene around it the same picture, softer.
    const pictures = {};
    let stick = null;
    for (const scale of ["1", "0.5"]) {
      const { context, page: fresh, said } = await freshPage();
      await fresh.goto(`${base}?scene=Wolf&ads=silent&renderScale=${scale}`);
      await until("frames", async () => (await fresh.evaluate(() => window.wildbeast.framesRun())) > 20, 60);
      stick = await fresh.evaluate(() => window.wildbeast.stickRect());
      const png = Buffer.from(await fresh.screenshot({ type: "png" }));
      if (scale === "0.5") writeFileSync(join(shots, "wolf-level-scale-0.5.png"), png);
      pictures[scale] = readPng(png);
      assert.equal(await fresh.evaluate(() => window.wildbeast.glError()), 0, "no WebGL error flag");
      assert.ok(!said.some((l) => /\[(warning|error)\]/.test(l)), said.filter((l) => /\[(warning|error)\]/.test(l)).join("\n"));
      await context.close();
    }
    const a = pictures["1"], b = pictures["0.5"];
    assert.equal(a.width, b.width);
    const meanDifference = (x0, y0, x1, y1) => {
      let sum = 0, n = 0;
      for (let y = Math.floor(y0); y < y1; y += 2) {
        for (let x = Math.floor(x0); x < x1; x += 2) {
          const p = a.at(x, y), q = b.at(x, y);
          for (let c = 0; c < 3; c++) sum += Math.abs(p[c] - q[c]);
          n += 3;
        }
      }
      return sum / n;
    };
    const ratio = a.width / phone.width;
    const inStick = meanDifference(stick.x * ratio, stick.y * ratio, (stick.x + stick.width) * ratio,
                                   (stick.y + stick.height) * ratio);
    const whole = meanDifference(0, 0, a.width, a.height);
    console.log(`# scale 0.5 against 1: mean difference ${whole.toFixed(2)} over the picture, ${inStick.toFixed(2)} over the stick`);
    assert.ok(whole < 12, `the same level, not another picture (mean difference ${whole.toFixed(2)})`);
    assert.ok(inStick < 8, `the stick as sharp as at scale 1 (mean difference ${inStick.toFixed(2)})`);
  });

  await t.test("a lost WebGL context stops the drawing, and its return draws the level again", { timeout: 120000 }, async () => {
    const from = lines.length;
    await page.evaluate(() => {
      window.wbLoseContext = document.getElementById("canvas").getContext("webgl2")
        .getExtension("WEBGL_lose_context");
      window.wbLoseContext.loseContext();
    });
    await lineMatching(/The GPU context was lost/, from);
    const lost = await hook("framesRun");
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await hook("framesRun"), lost, "no frames while the context is lost");
    await page.evaluate(() => window.wbLoseContext.restoreContext());
    await lineMatching(/The GPU context is back/, from);
    await until("frames again", async () => (await hook("framesRun")) > lost + 20, 30);
    const shot = await screenshot("wolf-level-restored.png");
    const colours = new Set();
    for (let y = 0; y < shot.height; y += 16) {
      for (let x = 0; x < shot.width; x += 16) colours.add(shot.at(x, y).map((c) => c >> 3).join());
    }
    assert.ok(colours.size > 60, `the level is drawn again (${colours.size} colours)`);
    assert.equal(await hook("glError"), 0, "no WebGL error flag");
  });

  await t.test("a hidden tab suspends the sound, and showing it resumes it", { timeout: 120000 }, async () => {
    const sound = async () => (await hook("sound"))?.state;
    await until("the sound running", async () => (await sound()) === "running");
    assert.equal((await hook("sound")).worklet, true, "the sound plays through the AudioWorklet");
    await until("the mix reaching the processor", async () => (await hook("sound")).posted > 48000);
    assert.ok(!lines.some((l) => /ScriptProcessorNode/.test(l)), "no ScriptProcessorNode");
    const other = await browser.newPage();
    await other.bringToFront();
    await until("the tab hidden", () => page.evaluate(() => document.hidden));
    await until("the sound suspended", async () => (await sound()) === "suspended");
    await other.close();
    await page.bringToFront();
    await until("the tab shown", () => page.evaluate(() => !document.hidden));
    await until("the sound running again", async () => (await sound()) === "running");
  });

  assert.deepEqual(problems, [], "no page, console or WebGL error");
});
