// The site's copy in the browser: installable with its icons, started from the copy whatever the
// network does, never a copy of something else, and one version at a time.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./helpers.js');

// The site's caches and how many files each holds.
async function copies(page) {
  return page.evaluate(async () => {
    const found = {};
    for (const name of await caches.keys()) found[name] = (await (await caches.open(name)).keys()).length;
    return found;
  });
}

// Waits until the service worker holds the whole site, and resolves with its cache's name.
async function installed(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => {
    const names = (await caches.keys()).filter((name) => name.startsWith('lapvault-'));
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length === 17;
  }, null, { timeout: 15000 });
  return Object.keys(await copies(page))[0];
}

// The copy's index.html, as text.
async function copiedPage(page, cacheName) {
  return page.evaluate(async (name) => {
    const response = await (await caches.open(name)).match('index.html');
    return response ? response.text() : null;
  }, cacheName);
}

function closeServer(server) {
  server.mode = 'normal';
  server.close();
  server.closeAllConnections();
}

test('the manifest names the app with its icons, the maskable one with its picture in the safe zone',
     async () => {
  const own = await h.startSite();
  const browser = await h.launch();
  try {
    const page = await h.openStarted(own, browser);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const body = await (await fetch(link.href)).json();
      const icons = [];
      for (const icon of body.icons) {
        const image = await createImageBitmap(await (await fetch(icon.src)).blob());
        const size = image.width;
        const context = new OffscreenCanvas(size, size).getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, size, size).data;
        // Of the pixels outside the circle a launcher may cut the icon to (80% of its width):
        // how many differ from the corner's, and whether the corner is opaque.
        const corner = pixels.slice(0, 4).join();
        let outside = 0;
        for (let y = 0; y < size; y++) {
          for (let x = 0; x < size; x++) {
            const r = Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2);
            const i = (y * size + x) * 4;
            if (r > size * 0.4 && pixels.slice(i, i + 4).join() !== corner) outside++;
          }
        }
        icons.push({ purpose: icon.purpose, sized: icon.sizes === size + 'x' + image.height,
                     opaque: pixels[3] === 255, outside });
      }
      return { id: body.id, name: body.name, display: body.display, icons };
    });
    assert.equal(manifest.id, './');
    assert.equal(manifest.name, 'Lapvault');
    assert.equal(manifest.display, 'standalone');
    assert.deepEqual(manifest.icons.map((icon) => [icon.purpose, icon.sized]),
                     [['any', true], ['any', true], ['maskable', true]]);
    // The plain icons are the helmet on nothing; the maskable one fills its square, with the
    // whole picture inside the safe zone.
    assert.deepEqual(manifest.icons.map((icon) => icon.opaque), [false, false, true]);
    assert.equal(manifest.icons[2].outside, 0);
  } finally {
    await browser.close();
    closeServer(own.server);
  }
});

test('behind a captive portal, after a 503 and on a network that never answers, the installed ' +
     'site starts from its own copy', async () => {
  const own = await h.startSite();
  const browser = await h.launch();
  try {
    const page = await h.openStarted(own, browser);
    const cacheName = await installed(page);
    const original = await copiedPage(page, cacheName);
    assert.match(original, /<title>Lapvault<\/title>/);
    for (const mode of ['portal', 'unavailable', 'hang']) {
      own.server.mode = mode;
      const from = Date.now();
      await page.reload({ waitUntil: 'commit' });
      await h.started(page);
      // The start is the program's own second of calibration and little more.
      assert.ok(Date.now() - from < 6000, mode + ': ' + (Date.now() - from) + ' ms');
      if (mode !== 'hang') {
        // A check for a new version meets the portal's page or the error, and keeps the copy.
        const updated = await page.evaluate(() => navigator.serviceWorker.getRegistration()
          .then((registration) => registration.update()).then(() => 'updated', (e) => e.name));
        assert.match(updated, /^(SecurityError|TypeError)$/, mode);
      }
      assert.deepEqual(await copies(page), { [cacheName]: 17 }, mode);
      assert.equal(await copiedPage(page, cacheName), original, mode);
    }
  } finally {
    await browser.close();
    closeServer(own.server);
  }
});

test('a first visit whose program cannot be fetched says so in words, and starts again',
     async () => {
  const own = await h.startSite();
  const browser = await h.launch();
  try {
    own.server.unavailable = /lapvault\.wasm/;
    const page = await h.openSite(own, browser);
    await page.waitForSelector('#ended:not([hidden])', { timeout: 15000 });
    assert.match(await page.textContent('#ended-text'),
                 /Lapvault could not be loaded: .*lapvault\.wasm.*Check the connection, then start again\./);
    own.server.unavailable = null;
    await page.click('#again');
    await h.started(page);
    assert.equal(await page.isHidden('#ended'), true);
  } finally {
    await browser.close();
    closeServer(own.server);
  }
});

test('a new build is fetched whole, offered, started once no screen is open, and the old copy ' +
     'goes', async () => {
  const own = await h.startSite();
  const browser = await h.launch();
  // Build B: the same site with a page and a worker of another build.
  const buildB = fs.mkdtempSync(path.join(os.tmpdir(), 'lapvault-build-b-'));
  fs.cpSync(h.kSite, buildB, { recursive: true });
  const worker = fs.readFileSync(path.join(buildB, 'sw.js'), 'utf8');
  const idA = /const kBuild = '([^']+)'/.exec(worker)[1];
  // Another first character, whatever build A's was.
  const idB = (idA[0] === 'b' ? 'c' : 'b') + idA.slice(1);
  fs.writeFileSync(path.join(buildB, 'sw.js'), worker.replace(idA, idB));
  const pageB = fs.readFileSync(path.join(buildB, 'index.html'), 'utf8')
    .replace('<title>', '<meta name="build" content="B">\n<title>');
  fs.writeFileSync(path.join(buildB, 'index.html'), pageB);
  try {
    const page = await h.withFixtureBook(own, browser);
    assert.equal(await installed(page), 'lapvault-' + idA);
    // The user selects track 2 in build A.
    await page.keyboard.press('t');
    await page.waitForTimeout(400);
    await h.click(page, 120, 73);
    await h.readerSays(page, /^Selected track: Spa/);
    own.server.root = buildB;
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForSelector('#update:not([hidden])', { timeout: 15000 });
    // Both copies are whole meanwhile; the page still runs build A.
    assert.deepEqual(await copies(page), { ['lapvault-' + idA]: 17, ['lapvault-' + idB]: 17 });
    assert.equal(await page.locator('meta[name="build"]').count(), 0);
    // Not over a screen that holds edits not yet saved.
    await page.keyboard.press('m');
    await h.readerSays(page, /^Modify Driver Times$/);
    await h.typeTime(page, '123456');
    await page.click('#update-start');
    await h.statusSays(page, /Save or close the open screen first/);
    assert.equal(await page.isVisible('#screen'), true);
    await h.click(page, 550, 435);  // the cross: closes the screen
    await page.waitForFunction(() => !Array.from(document.getElementById('screen-text').children)
      .some((node) => node.textContent === 'Modify Driver Times'));
    // The message went with its cause.
    await page.waitForFunction(() => !/Save or close/.test(document.getElementById('status').textContent));
    // A second tab of build A waits for the book meanwhile: the new version reaches it too, and
    // the book goes to the tab that started the new version.
    const second = await h.openSite(own, browser);
    await h.statusSays(second, /open in another tab/, 10000);
    await Promise.all([page.waitForEvent('load'), second.waitForEvent('load'),
                       page.click('#update-start')]);
    await h.started(page);
    assert.equal(await page.locator('meta[name="build"]').getAttribute('content'), 'B');
    assert.deepEqual(await copies(page), { ['lapvault-' + idB]: 17 });
    // The program ended as on x before the new version started: the selection is kept.
    await h.readerSays(page, /^Selected track: Spa/);
    await second.waitForSelector('meta[name="build"]', { state: 'attached', timeout: 10000 });
    await h.statusSays(second, /open in another tab/, 10000);
  } finally {
    await browser.close();
    closeServer(own.server);
    fs.rmSync(buildB, { recursive: true, force: true });
  }
});
