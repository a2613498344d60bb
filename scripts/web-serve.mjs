// Serves the browser build (a folder of files) over HTTP with the cross-origin isolation
// headers (Cross-Origin-Opener-Policy / -Embedder-Policy), which a threaded build needs and a
// single-threaded one does not mind. GET and HEAD only; nothing outside the folder is served.
//
//   node scripts/web-serve.mjs --root build/web [--host 127.0.0.1] [--port 8080]
//
// Port 0 picks a free port; the line "serving http://HOST:PORT/" says which.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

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
};

const server = createServer(async (request, response) => {
  const headers = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
    "Cache-Control": "no-cache",
  };
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, headers).end();
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, "http://x").pathname);
  } catch {
    response.writeHead(400, headers).end();
    return;
  }
  let file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) {
    response.writeHead(404, headers).end();
    return;
  }
  try {
    if ((await stat(file)).isDirectory()) file = join(file, "index.html");
    const body = await readFile(file);
    headers["Content-Type"] = types[extname(file)] || "application/octet-stream";
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  } catch {
    response.writeHead(404, headers).end();
  }
});
server.listen(Number(options.port), options.host, () => {
  const { address, port } = server.address();
  console.log(`serving http://${address}:${port}/ from ${root}`);
});
