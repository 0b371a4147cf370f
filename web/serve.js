// A static file server for the site, on localhost only: scripts/serve-web runs it for a user,
// and the browser tests run it for themselves. For the tests it also plays the networks a user
// meets: server.mode 'portal' answers every request with a captive portal's login page,
// 'unavailable' with 503, 'hang' never answers; server.unavailable (a RegExp) gives 503 for the
// paths it matches alone; server.root may be changed to serve another build.
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Serves root on port; resolves with the server once it listens.
const kPortalPage = '<!doctype html><title>Sign in</title><p>Sign in to the network.</p>\n';

function serve(root, port) {
  const server = http.createServer((request, response) => {
    const base = path.resolve(server.root);
    if (server.mode === 'hang') return;
    if (server.mode === 'portal') {
      response.writeHead(200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-cache' })
        .end(kPortalPage);
      return;
    }
    if (server.mode === 'unavailable' || (server.unavailable && server.unavailable.test(request.url))) {
      response.writeHead(503, { 'Content-Type': 'text/plain' }).end('unavailable\n');
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(base, '.' + name);
    // Only what lies inside the site is served.
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(bytes);
    });
  });
  server.root = root;
  server.mode = 'normal';
  server.unavailable = null;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  serve(root, port).then(
    () => console.log('Lapvault is served on http://localhost:' + port + '/ (Ctrl+C ends it)'),
    (error) => {
      console.error('serve-web: ' + error.message);
      process.exit(1);
    });
}
