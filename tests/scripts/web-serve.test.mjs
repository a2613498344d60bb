// scripts/web-serve.mjs against a folder made for each run: what it serves and what it refuses
// (links leading out, FIFOs, folders without an index), ranges, compressed answers and
// revalidation. Requests go through node's own client, so every header is as sent.
//
//   node --test tests/scripts/        (ctest runs it as web_serve)
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync, openSync, ftruncateSync,
  closeSync, utimesSync } from "node:fs";
import { request } from "node:http";
import { randomBytes } from "node:crypto";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

const top = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
let server, port, folder, site;

// A build's worth of files: a wasm that compresses, a page, and what should not be served.
const wasm = Buffer.from("\0asm" + "wildbeast ".repeat(20000));
const noiseBytes = randomBytes(4096);
before(async () => {
  folder = mkdtempSync(join(tmpdir(), "wb-serve-"));
  site = join(folder, "site");
  mkdirSync(join(site, "geo"), { recursive: true });
  writeFileSync(join(site, "index.html"), "<!doctype html><title>w</title>");
  writeFileSync(join(site, "wildbeast.wasm"), wasm);
  writeFileSync(join(site, "geo", "DE.gp"), '{"countryCode":"DE"}');
  writeFileSync(join(site, "noise.data"), noiseBytes);
  writeFileSync(join(folder, "secret.txt"), "outside the folder");
  mkdirSync(join(folder, "elsewhere"));
  writeFileSync(join(folder, "elsewhere", "index.html"), "outside the folder");
  symlinkSync(join(folder, "secret.txt"), join(site, "secret.txt"));
  symlinkSync(join(folder, "elsewhere"), join(site, "elsewhere"));
  symlinkSync("/etc/passwd", join(site, "passwd"));
  symlinkSync(join(site, "geo", "DE.gp"), join(site, "here.gp")); // leads inside: served
  mkdirSync(join(site, "empty"));
  execFileSync("mkfifo", [join(site, "pipe.data")]);
  // Larger than any one buffer node can read a file into: only a stream can send it.
  const huge = openSync(join(site, "huge.bin"), "w");
  ftruncateSync(huge, 5 * 2 ** 30);
  closeSync(huge);

  server = spawn(process.execPath, [join(top, "scripts/web-serve.mjs"), "--root", site,
    "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  port = await new Promise((resolvePort, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const match = /serving http:\/\/[^:]+:(\d+)\//.exec(text);
      if (match) resolvePort(Number(match[1]));
    });
    server.on("exit", (code) => reject(new Error(`web-serve ended with ${code}`)));
  });
});

after(() => {
  server?.kill();
  rmSync(folder, { recursive: true, force: true });
});

// One request; the answer's status, headers and body (at most `limit` bytes, then the
// connection is dropped). A request that gets no answer within 5 s fails: a hang, not a figure.
function get(path, headers = {}, { method = "GET", limit = Infinity } = {}) {
  return new Promise((resolveAnswer, reject) => {
    const req = request({ host: "127.0.0.1", port, path, method, headers }, (res) => {
      const chunks = [];
      let bytes = 0;
      res.on("data", (chunk) => {
        chunks.push(chunk);
        bytes += chunk.length;
        if (bytes >= limit) {
          req.destroy();
          resolveAnswer({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) });
        }
      });
      res.on("end", () =>
        resolveAnswer({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.setTimeout(5000, () => req.destroy(new Error(`no answer for ${path} in 5 s`)));
    req.on("error", reject);
    req.end();
  });
}

test("only regular files whose real path is inside the folder are served", async () => {
  const cases = [
    ["/", 200, "<!doctype html><title>w</title>"],
    ["/geo/DE.gp", 200, '{"countryCode":"DE"}'],
    ["/here.gp", 200, '{"countryCode":"DE"}'],
    ["/secret.txt", 404, ""],
    ["/elsewhere/", 404, ""],
    ["/elsewhere/index.html", 404, ""],
    ["/passwd", 404, ""],
    ["/../secret.txt", 404, ""],
    ["/%2e%2e/secret.txt", 404, ""],
    ["/empty/", 404, ""],
    ["/missing.js", 404, ""],
    ["/geo%00.gp", 404, ""],
  ];
  for (const [path, status, body] of cases) {
    const answer = await get(path);
    assert.equal(answer.status, status, path);
    assert.equal(answer.body.toString(), body, path);
  }
});

test("a FIFO in the folder is refused at once and stalls nothing", async () => {
  // More at once than node has threads for file work: an open that waits would hold them all.
  const pipes = await Promise.all(Array.from({ length: 8 }, () => get("/pipe.data")));
  for (const answer of pipes) assert.equal(answer.status, 404);
  const page = await get("/index.html");
  assert.equal(page.status, 200);
});

test("files are streamed and single ranges answered", async () => {
  const size = 5 * 2 ** 30;
  const whole = await get("/huge.bin", {}, { limit: 1 << 20 });
  assert.equal(whole.status, 200);
  assert.equal(Number(whole.headers["content-length"]), size);
  assert.equal(whole.headers["accept-ranges"], "bytes");

  const cases = [
    // header, status, Content-Range, body
    ["bytes=4-7", 206, `bytes 4-7/${wasm.length}`, wasm.subarray(4, 8)],
    ["bytes=0-0", 206, `bytes 0-0/${wasm.length}`, wasm.subarray(0, 1)],
    ["bytes=-5", 206, `bytes ${wasm.length - 5}-${wasm.length - 1}/${wasm.length}`, wasm.subarray(-5)],
    [`bytes=${wasm.length - 3}-`, 206, `bytes ${wasm.length - 3}-${wasm.length - 1}/${wasm.length}`,
      wasm.subarray(-3)],
    [`bytes=10-${wasm.length * 2}`, 206, `bytes 10-${wasm.length - 1}/${wasm.length}`, wasm.subarray(10)],
    [`bytes=${wasm.length}-`, 416, `bytes */${wasm.length}`, Buffer.alloc(0)],
    ["bytes=5-2", 200, undefined, wasm],          // not a range: the whole file
    ["bytes=0-1,4-5", 200, undefined, wasm],      // several ranges: the whole file
    ["lines=0-1", 200, undefined, wasm],
  ];
  for (const [range, status, contentRange, body] of cases) {
    const answer = await get("/wildbeast.wasm", { Range: range, "Accept-Encoding": "gzip" });
    assert.equal(answer.status, status, range);
    assert.equal(answer.headers["content-range"], contentRange, range);
    const bytes = answer.headers["content-encoding"] === "gzip" ? gunzipSync(answer.body) : answer.body;
    assert.ok(bytes.equals(body), range);
  }
  const far = await get("/huge.bin", { Range: "bytes=4294967296-4294967299" });
  assert.equal(far.status, 206);
  assert.ok(far.body.equals(Buffer.alloc(4)));
});

test("compressed as the client accepts, from one copy", async () => {
  const cases = [
    // Accept-Encoding, coding sent
    [undefined, undefined],
    ["identity", undefined],
    ["gzip", "gzip"],
    ["gzip, deflate, br", "br"],
    ["br;q=0, gzip", "gzip"],
    ["*", "br"],
    ["gzip;q=0", undefined],
  ];
  for (const [accept, coding] of cases) {
    const answer = await get("/wildbeast.wasm", accept === undefined ? {} : { "Accept-Encoding": accept });
    assert.equal(answer.status, 200, accept);
    assert.equal(answer.headers["content-encoding"], coding, accept);
    assert.equal(answer.headers.vary, "Accept-Encoding", accept);
    assert.equal(answer.headers["content-type"], "application/wasm", accept);
    assert.equal(Number(answer.headers["content-length"]), answer.body.length, accept);
    const bytes = coding === "gzip" ? gunzipSync(answer.body)
      : coding === "br" ? brotliDecompressSync(answer.body) : answer.body;
    assert.ok(bytes.equals(wasm), accept);
    if (coding) assert.ok(answer.body.length < wasm.length / 10, `${accept}: ${answer.body.length} bytes`);
  }
  const head = await get("/wildbeast.wasm", { "Accept-Encoding": "gzip" }, { method: "HEAD" });
  assert.equal(head.headers["content-encoding"], "gzip");
  assert.ok(Number(head.headers["content-length"]) < wasm.length / 10);
  assert.equal(head.body.length, 0);
  // Nor is what is not text, code or data, nor what compression would not make smaller.
  const other = await get("/huge.bin", { "Accept-Encoding": "gzip" }, { limit: 1 });
  assert.equal(other.headers["content-encoding"], undefined);
  const noise = await get("/noise.data", { "Accept-Encoding": "gzip" });
  assert.equal(noise.headers["content-encoding"], undefined);
  assert.ok(noise.body.equals(noiseBytes));
});

test("a reload revalidates: 304 while the file stays, 200 once it changes", async () => {
  const first = await get("/wildbeast.wasm", { "Accept-Encoding": "gzip" });
  const tag = first.headers.etag;
  const modified = first.headers["last-modified"];
  assert.match(tag, /^".+"$/);
  assert.ok(modified);
  const plain = await get("/wildbeast.wasm");
  assert.notEqual(plain.headers.etag, tag, "each coding is its own representation");

  const cases = [
    // request headers, status
    [{ "If-None-Match": tag }, 304],
    [{ "If-None-Match": plain.headers.etag }, 304],
    [{ "If-None-Match": `"other", W/${tag}` }, 304],
    [{ "If-None-Match": "*" }, 304],
    [{ "If-Modified-Since": modified }, 304],
    [{ "If-Modified-Since": new Date(Date.parse(modified) + 60000).toUTCString() }, 304],
    [{ "If-None-Match": '"other"' }, 200],
    [{ "If-None-Match": '"other"', "If-Modified-Since": modified }, 200], // the tag decides
    [{ "If-Modified-Since": new Date(Date.parse(modified) - 60000).toUTCString() }, 200],
    [{ "If-Modified-Since": "yesterday" }, 200],
  ];
  for (const [headers, status] of cases) {
    const answer = await get("/wildbeast.wasm", { "Accept-Encoding": "gzip", ...headers });
    assert.equal(answer.status, status, JSON.stringify(headers));
    if (status === 304) {
      assert.equal(answer.body.length, 0);
      assert.equal(answer.headers.etag, tag);
    }
  }

  // A new build of the file: new tag, new body, new compressed copy.
  const changed = Buffer.from("\0asm" + "changed ".repeat(30000));
  writeFileSync(join(site, "wildbeast.wasm"), changed);
  utimesSync(join(site, "wildbeast.wasm"), new Date(), new Date(Date.now() + 5000));
  const after = await get("/wildbeast.wasm", { "Accept-Encoding": "gzip", "If-None-Match": tag });
  assert.equal(after.status, 200);
  assert.notEqual(after.headers.etag, tag);
  assert.ok(gunzipSync(after.body).equals(changed));
  const rangeOfOld = await get("/wildbeast.wasm", { Range: "bytes=0-3", "If-Range": plain.headers.etag });
  assert.equal(rangeOfOld.status, 200, "a range of a file that changed since is the whole new file");
  assert.ok(rangeOfOld.body.equals(changed));
  writeFileSync(join(site, "wildbeast.wasm"), wasm);
});

test("only GET and HEAD", async () => {
  for (const method of ["POST", "PUT", "DELETE"]) {
    const answer = await get("/index.html", {}, { method });
    assert.equal(answer.status, 405, method);
    assert.equal(answer.headers.allow, "GET, HEAD");
  }
});
