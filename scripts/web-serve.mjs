// Serves the browser build (a folder of files) over HTTP with the cross-origin isolation
// headers (Cross-Origin-Opener-Policy / -Embedder-Policy), which a threaded build needs and a
// single-threaded one does not mind. GET and HEAD only.
//
//   node scripts/web-serve.mjs --root build/web [--host 127.0.0.1] [--port 8080]
//
// Port 0 picks a free port; the line "serving http://HOST:PORT/" says which.
//
// Only regular files whose real path lies inside the folder are served: a link leading out of
// it, a device or a FIFO answers 404, and nothing is opened in a way that can wait (a FIFO opens
// without blocking and is refused), so one odd file cannot stall the other requests.
// Files are streamed, so many downloads at once cost little memory each. The wasm, js, data and
// other text-like files go out compressed (brotli or gzip, as the client accepts) from one copy
// per file, made at its first request and kept while the file stays the same; a Range request
// (one range) is answered 206 from the file as it is. Every answer carries an ETag and a
// Last-Modified, and with "Cache-Control: no-cache" a reload asks again and gets a 304 without a
// body while nothing changed.
import { createServer } from "node:http";
import { constants } from "node:fs";
import { open, realpath, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pipeline } from "node:stream/promises";
import { Writable } from "node:stream";
import { createBrotliCompress, createGzip, constants as zlib } from "node:zlib";

const options = { root: "build/web", host: "127.0.0.1", port: "8080" };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, "");
  if (!(name in options) || i + 1 >= process.argv.length) {
    console.error(`web-serve: unknown or incomplete option ${process.argv[i]}`);
    process.exit(2);
  }
  options[name] = process.argv[i + 1];
}
const root = resolve(options.root);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".gp": "application/json",
  ".json": "application/json", ".png": "image/png", ".txt": "text/plain; charset=utf-8",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml",
};
// What gains from compression; images are compressed already.
const compressible = new Set([".html", ".js", ".mjs", ".wasm", ".data", ".gp", ".json", ".txt",
  ".webmanifest", ".svg"]);
// Larger files go out as they are; the compressed copies together stay under the cache's cap.
const kMaxCompressedSource = 64 << 20;
const kCacheBytes = 96 << 20;

// Compressed copies by real path and coding: { version, promise of Buffer }, oldest first.
const copies = new Map();
let cachedBytes = 0;

function compressedCopy(handle, path, version, coding) {
  const key = `${coding} ${path}`;
  const known = copies.get(key);
  if (known && known.version === version) {
    return known.promise;
  }
  if (known) {
    copies.delete(key);
    cachedBytes -= known.bytes;
  }
  const entry = { version, bytes: 0, promise: null };
  entry.promise = (async () => {
    const chunks = [];
    const encoder = coding === "br"
      ? createBrotliCompress({ params: { [zlib.BROTLI_PARAM_QUALITY]: 9 } })
      : createGzip({ level: 9 });
    await pipeline(handle.createReadStream({ autoClose: false, start: 0 }), encoder,
      new Writable({ write(chunk, _, done) { chunks.push(chunk); done(); } }));
    const body = Buffer.concat(chunks);
    entry.bytes = body.length;
    if (copies.get(key) === entry) {
      cachedBytes += body.length;
      for (const [oldKey, old] of copies) {
        if (cachedBytes <= kCacheBytes || old === entry) break;
        copies.delete(oldKey);
        cachedBytes -= old.bytes;
      }
    }
    return body;
  })();
  entry.promise.catch(() => {
    if (copies.get(key) === entry) copies.delete(key);
  });
  copies.set(key, entry);
  return entry.promise;
}

// The coding to send: brotli or gzip when the client takes it (a q of 0 refuses), else none.
function chooseCoding(accept) {
  const taken = new Map();
  for (const part of (accept || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    taken.set(name, q === undefined ? 1 : Number(q.slice(2)) || 0);
  }
  const wants = (name) => (taken.has(name) ? taken.get(name) : taken.get("*") || 0) > 0;
  return wants("br") ? "br" : wants("gzip") ? "gzip" : "";
}

// One range of a file of `size` bytes: { start, end } (inclusive), "unsatisfiable", or null
// for a header this server does not take up (several ranges, another unit), answered in full.
function parseRange(header, size) {
  const match = /^bytes=(\d*)-(\d*)$/.exec(header.trim());
  if (!match || (match[1] === "" && match[2] === "")) return null;
  let start, end;
  if (match[1] === "") {
    const suffix = Number(match[2]);
    if (suffix === 0) return "unsatisfiable";
    start = Math.max(0, size - suffix);
    end = size - 1;
  } else {
    start = Number(match[1]);
    end = match[2] === "" ? size - 1 : Math.min(Number(match[2]), size - 1);
    if (match[2] !== "" && Number(match[2]) < start) return null;
  }
  return start >= size ? "unsatisfiable" : { start, end };
}

// Opens the regular file at the real path `real` without ever waiting on it; null if it is
// something else.
async function openRegular(real) {
  let handle;
  try {
    // Looked at first, so nothing else (a device, a FIFO) is even opened; checked again once
    // open, in case it was swapped in between.
    if (!(await stat(real)).isFile()) return null;
    handle = await open(real, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOFOLLOW);
    const info = await handle.stat();
    if (info.isFile()) return { handle, info };
  } catch {
    // missing, unreadable, a link swapped in since: not found
  }
  await handle?.close();
  return null;
}

function inside(path, folder) {
  return path === folder || path.startsWith(folder + sep);
}

// The file a request path names: its real path inside the real root, opened; or null.
async function find(realRoot, urlPath) {
  let real = await realpath(normalize(join(realRoot, urlPath)));
  if (!inside(real, realRoot)) return null;
  let found = await openRegular(real);
  if (!found) {
    // A folder: its index.html, which must lie inside as well.
    real = await realpath(join(real, "index.html"));
    if (!inside(real, realRoot)) return null;
    found = await openRegular(real);
  }
  return found && { ...found, real };
}

const realRoot = await realpath(root).catch(() => {
  console.error(`web-serve: there is no folder ${root} to serve`);
  process.exit(2);
});

async function answer(request, response) {
  const headers = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
    "Cache-Control": "no-cache",
  };
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { ...headers, Allow: "GET, HEAD" }).end();
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, "http://x").pathname);
  } catch {
    response.writeHead(400, headers).end();
    return;
  }
  let found = null;
  try {
    if (!path.includes("\0")) found = await find(realRoot, path);
  } catch {
    found = null;
  }
  if (!found) {
    response.writeHead(404, headers).end();
    return;
  }
  const { handle, info, real } = found;
  let streaming = false;
  try {
    const extension = extname(real);
    const version = `${info.ino.toString(16)}-${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}`;
    const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
    headers["Content-Type"] = types[extension] || "application/octet-stream";
    headers["Last-Modified"] = modified.toUTCString();
    headers["Accept-Ranges"] = "bytes";
    const range = request.headers.range;
    const ifRange = request.headers["if-range"];
    const rangeApplies = range !== undefined &&
      (ifRange === undefined || ifRange === `"${version}"` || ifRange === headers["Last-Modified"]);
    // A range is of the file's own bytes; otherwise the coding the client takes, if it pays.
    let coding = !rangeApplies && compressible.has(extension) && info.size <= kMaxCompressedSource
      ? chooseCoding(request.headers["accept-encoding"]) : "";
    let compressed = null;
    if (coding) {
      compressed = await compressedCopy(handle, real, version, coding);
      if (compressed.length >= info.size) [coding, compressed] = ["", null]; // nothing gained
    }
    if (compressible.has(extension)) headers["Vary"] = "Accept-Encoding";
    headers["ETag"] = `"${version}${coding ? "-" + coding : ""}"`;

    // Revalidation: any of this file's tags (whatever its coding) or a date not older.
    const ifNoneMatch = request.headers["if-none-match"];
    const fresh = ifNoneMatch !== undefined
      ? ifNoneMatch.split(",").some((tag) => {
          const bare = tag.trim().replace(/^W\//, "");
          return bare === "*" || bare.replace(/-(gzip|br)"$/, '"') === `"${version}"`;
        })
      : request.headers["if-modified-since"] !== undefined &&
        Date.parse(request.headers["if-modified-since"]) >= modified.getTime();
    if (fresh) {
      delete headers["Content-Type"];
      response.writeHead(304, headers).end();
      return;
    }

    if (compressed) {
      headers["Content-Encoding"] = coding;
      headers["Content-Length"] = compressed.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : compressed);
      return;
    }
    let start = 0, end = info.size - 1, status = 200;
    if (rangeApplies) {
      const wanted = parseRange(range, info.size);
      if (wanted === "unsatisfiable") {
        response.writeHead(416, { ...headers, "Content-Range": `bytes */${info.size}` }).end();
        return;
      }
      if (wanted) {
        ({ start, end } = wanted);
        status = 206;
        headers["Content-Range"] = `bytes ${start}-${end}/${info.size}`;
      }
    }
    headers["Content-Length"] = end - start + 1;
    response.writeHead(status, headers);
    if (request.method === "HEAD" || end < start) {
      response.end();
      return;
    }
    streaming = true;
    // The stream closes the file when it ends, fails or the client goes away.
    const stream = handle.createReadStream({ start, end });
    await pipeline(stream, response).catch(() => {});
  } finally {
    if (!streaming) await handle.close().catch(() => {});
  }
}

const server = createServer((request, response) => {
  answer(request, response).catch(() => {
    if (!response.headersSent) response.writeHead(500).end();
    else response.destroy();
  });
});
server.listen(Number(options.port), options.host, () => {
  const { address, port } = server.address();
  console.log(`serving http://${address}:${port}/ from ${root}`);
});
