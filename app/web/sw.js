// The page's service worker: keeps this build (its version is filled in by the build) so that
// the next visit starts from the phone itself, with or without a network.
//   - The build's files are taken from the cache of their version, fetched once when the worker
//     is installed; a new build is a new worker with a new cache, and the old cache goes when
//     it takes over.
//   - config.json is the host's, replaceable without a rebuild: asked of the network first, the
//     cached copy only when the network fails.
//   - Anything else (the lookups, the debug geography's answers) goes to the network as it is.
"use strict";
const version = "@VERSION@";
const cacheName = "wildbeast-" + version;
const buildFiles = ["./", "index.html", "wildbeast.js", "wildbeast.wasm", "wildbeast.data",
                    "sound.js", "manifest.json", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Fresh from the server, not from the browser's HTTP cache (which may hold another build).
    await cache.addAll(buildFiles.map((f) => new Request(f, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("wildbeast-") && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const path = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (path === "config.json") {
    event.respondWith((async () => {
      const cache = await caches.open(cacheName);
      try {
        const response = await fetch(request);
        if (response.ok) await cache.put("config.json", response.clone());
        return response;
      } catch (e) {
        const kept = await cache.match("config.json");
        if (kept) return kept;
        throw e;
      }
    })());
    return;
  }
  const file = path === "" ? "./" : path;
  if (!buildFiles.includes(file)) return;
  event.respondWith((async () => {
    const kept = await (await caches.open(cacheName)).match(file === "./" ? "./" : file);
    return kept || fetch(request);
  })());
});
