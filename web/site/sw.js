// The service worker: it keeps the whole site of one build, so that Lapvault starts without a
// network and always as one version. The build writes its id below; a new build is a new worker,
// which fetches the new build's files past the HTTP cache into a cache of its own, all of them
// or none. The page then offers to start the new version; until then, and whatever the network
// does (a captive portal's login page, an error, no answer), the page is served from the copy.
'use strict';

const kBuild = '@LAPVAULT_BUILD_ID@';
const kPrefix = 'lapvault-';
const kCache = kPrefix + kBuild;
const kFiles = [
  './', 'index.html', 'page.css', 'page.js', 'book.js', 'zip.js', 'transfer.js', 'telemetry.js',
  'lapvault.js', 'lapvault.wasm', 'lap_import.js', 'lapvault-import.js', 'lapvault-import.wasm',
  'manifest.webmanifest', 'icons/lapvault-192.png', 'icons/lapvault-512.png',
  'icons/lapvault-maskable-512.png',
];
// How long one file of a new version may take; a network that never answers fails the update,
// and the version the page has stays.
const kFetchTimeoutMs = 30000;

// The type each file of the site must come with: a login page or an error page in its place is
// no file of the site.
function expectedType(path) {
  if (path.endsWith('/') || path.endsWith('.html')) return 'text/html';
  if (path.endsWith('.js')) return 'javascript';
  if (path.endsWith('.css')) return 'text/css';
  if (path.endsWith('.wasm')) return 'application/wasm';
  if (path.endsWith('.webmanifest')) return 'json';
  if (path.endsWith('.png')) return 'image/png';
  return '';
}

function isGoodCopy(response, path) {
  const type = response.headers.get('Content-Type') || '';
  return response.type === 'basic' && response.status === 200 && !response.redirected &&
         type.includes(expectedType(path));
}

async function fetchWhole(path) {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), kFetchTimeoutMs);
  try {
    const response = await fetch(path, { cache: 'reload', signal: controller.signal });
    if (!isGoodCopy(response, path)) throw new Error(path + ': not a file of the site');
    // The body is read here, within the time allowed, so that a half-sent file fails too.
    const body = await response.arrayBuffer();
    return new Response(body, { status: 200, headers: response.headers });
  } finally {
    clearTimeout(timer);
  }
}

// All files first, then the cache: a version is stored whole or not at all.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(kFiles.map(fetchWhole));
    await caches.delete(kCache);
    const cache = await caches.open(kCache);
    try {
      await Promise.all(kFiles.map((path, i) => cache.put(path, responses[i])));
    } catch (error) {
      await caches.delete(kCache);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== kCache && (name.startsWith(kPrefix) || name === 'lapvault-site')) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// The page says when the new version may start: never while the program holds edits.
self.addEventListener('message', (event) => {
  if (event.data === 'start-new-version') self.skipWaiting();
  else if (event.data === 'build' && event.source) event.source.postMessage({ build: kBuild });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const copy = await cache.match(request, { ignoreSearch: true });
    return copy || fetch(request);
  })());
});
