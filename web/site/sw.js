// The service worker: it keeps a copy of the whole site, so that Lapvault starts without a
// network. Online, every file is fetched anew (and the copy renewed), so an update of the site
// is seen at the next load; offline, the copy answers.
'use strict';

const kCache = 'lapvault-site';
const kFiles = [
  './', 'index.html', 'page.css', 'page.js', 'book.js', 'zip.js', 'transfer.js', 'lapvault.js',
  'lapvault.wasm', 'lap_import.js', 'lapvault-import.js', 'lapvault-import.wasm',
  'manifest.webmanifest', 'icons/lapvault-192.png', 'icons/lapvault-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })
    .then((cached) => cached || Response.error())));
});
