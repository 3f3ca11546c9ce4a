// The site's service worker: it keeps the program's files at the first visit and serves
// them from there, so that the page opens without the server (offline, on a tablet that
// has left the school's network). The build writes the site's version into it (a digest
// of the files): a changed site is a changed worker, which the browser installs beside
// the running one; it fetches the new files into a cache of their own, takes over, and
// removes the old cache. A page that runs goes on with the files it has; the next start
// takes the new ones.
"use strict";
const Version = "@ZG_SITE_VERSION@";
const Files = [@ZG_SITE_FILES@];
const Cache = "zeitgleichung-" + Version;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(Cache);
    // Fresh from the server, past the browser's HTTP cache: one version throughout.
    await cache.addAll(Files.map((f) => new Request(new URL(f, self.registration.scope), { cache: "reload" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("zeitgleichung-") && name !== Cache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The site's files from the cache (the page's address with or without ?size and the
// others; the folder's address as index.html), anything else from the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  let request = event.request;
  if (url.href.split(/[?#]/)[0] === self.registration.scope) request = new URL("index.html", self.registration.scope).href;
  event.respondWith((async () => {
    const cache = await caches.open(Cache);
    const hit = await cache.match(request, { ignoreSearch: true });
    return hit || fetch(event.request);
  })());
});
