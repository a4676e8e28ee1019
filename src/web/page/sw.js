// Keeps the page, the engine, the data set and the pictures, so that the page opens without a network
// once it has been loaded.
'use strict';
const CACHE = 'quendalrix-web-1';
const FILES = ['./', 'index.html', 'app.js', 'style.css', 'worker.js', 'quendalrix.js', 'quendalrix.wasm',
               'quendalrix.data', 'icon.png', 'html/web.htm', 'html/quendalrix.css'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
                      .then(() => self.clients.claim()));
});

// The network first, so that a newer build is taken when there is one; the kept copy without a network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request)
                        .then((response) => {
                          if (response.ok && new URL(event.request.url).origin === self.location.origin) {
                            const copy = response.clone();
                            caches.open(CACHE).then((cache) => cache.put(event.request, copy));
                          }
                          return response;
                        })
                        .catch(() => caches.match(event.request).then((kept) => kept || Response.error())));
});
