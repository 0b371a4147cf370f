// What the browser tests share: the served site, a page of it in a fresh browser, the canvas
// read back and compared with the committed screenshots, and the program's screen pixels
// turned into page positions.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('../serve.js');
const { launch } = require('./browser.js');

const kRoot = path.resolve(__dirname, '../..');
const kSite = process.env.LAPVAULT_SITE || path.join(kRoot, 'build/web/site');
const kFixtureBook = path.join(kRoot, 'docs/screens/book');

async function startSite() {
  const server = await serve(kSite, 0);
  return { server, url: 'http://127.0.0.1:' + server.address().port + '/' };
}

// A page of the site in a browser of its own; messages of the page are kept for failures.
async function openSite(site, browser) {
  const page = await browser.context.newPage();
  page.messages = [];
  page.on('console', (message) => page.messages.push(message.text()));
  page.on('pageerror', (error) => page.messages.push('error: ' + error.message));
  await page.goto(site.url);
  return page;
}

// Waits until the program has shown its first frame (after its start-up measurement).
async function started(page) {
  await page.waitForFunction(() => performance.getEntriesByName('lapvault-first-frame').length > 0,
                             null, { timeout: 15000 });
}

// A page of the site whose program has started.
async function openStarted(site, browser) {
  const page = await openSite(site, browser);
  await started(page);
  return page;
}

// Reloads the page and waits for the program to start again on what the browser keeps.
async function restart(page) {
  await page.reload();
  await started(page);
}

// Waits until the page's status line matches pattern (a RegExp).
async function statusSays(page, pattern, timeout = 30000) {
  const { source, flags } = pattern;
  await page.waitForFunction(({ source, flags }) => new RegExp(source, flags).test(
    document.getElementById('status').textContent), { source, flags }, { timeout });
}

// The page position of screen pixel (x, y) of the program.
async function at(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const scale = box.width / 640;
  return { x: box.x + (x + 0.5) * scale, y: box.y + (y + 0.5) * scale };
}

async function moveTo(page, x, y) {
  const point = await at(page, x, y);
  await page.mouse.move(point.x, point.y);
}

async function click(page, x, y) {
  const point = await at(page, x, y);
  await page.mouse.click(point.x, point.y);
}

// The boxes compareWithPng leaves out: the mouse cursor's at (cursor.x, cursor.y), and any
// others given as {x, y, w, h}.
function leftOut(cursor, others) {
  const boxes = others ? others.slice() : [];
  if (cursor) boxes.push({ x: cursor.x, y: cursor.y, w: 11, h: 17 });
  return boxes;
}

// Compares the canvas with a PNG of the screen, leaving out the mouse cursor's box at
// (cursor.x, cursor.y) when given and the boxes of others; waits up to timeout for them to
// agree. Resolves with the number of differing pixels and the first of them.
async function compareWithPng(page, pngFile, cursor, timeout = 5000, others = null) {
  const boxes = leftOut(cursor, others);
  const png = fs.readFileSync(pngFile).toString('base64');
  const deadline = Date.now() + timeout;
  for (;;) {
    const result = await page.evaluate(async ({ png, boxes }) => {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const expected = new OffscreenCanvas(640, 480).getContext('2d');
      expected.drawImage(image, 0, 0);
      const want = expected.getImageData(0, 0, 640, 480).data;
      const got = document.getElementById('screen').getContext('2d')
        .getImageData(0, 0, 640, 480).data;
      let differing = 0;
      let first = null;
      for (let y = 0; y < 480; y++) {
        for (let x = 0; x < 640; x++) {
          if (boxes.some((box) => x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h))
            continue;
          const i = (y * 640 + x) * 4;
          if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
            if (first === null) first = { x, y, want: [...want.slice(i, i + 3)], got: [...got.slice(i, i + 3)] };
            differing++;
          }
        }
      }
      return { differing, first };
    }, { png, boxes });
    if (result.differing === 0 || Date.now() > deadline) return result;
    await page.waitForTimeout(100);
  }
}

// Imports files through the page's Import button and waits for the page to say so.
async function importFiles(page, files) {
  await page.setInputFiles('#import-files', files);
  await statusSays(page, /Import|Nothing imported/, 10000);
  return page.textContent('#status');
}

// Imports files on a cleared status line, so that any word of the page counts as its answer,
// and resolves with that answer.
async function importAnew(page, files, timeout = 30000) {
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await page.setInputFiles('#import-files', files);
  await page.waitForFunction(() => document.getElementById('status').textContent !== '',
                             null, { timeout });
  return page.textContent('#status');
}

function fixtureBookFiles() {
  return fs.readdirSync(kFixtureBook).sort().map((name) => path.join(kFixtureBook, name));
}

// The files of the book in the page's file system, name -> bytes (base64).
async function bookFiles(page) {
  return page.evaluate(() => {
    const FS = Module.FS;
    const book = LapvaultBook.kBook;
    const files = {};
    for (const name of FS.readdir(book)) {
      if (name === '.' || name === '..' || !FS.isFile(FS.stat(book + '/' + name).mode)) continue;
      files[name] = btoa(String.fromCharCode(...FS.readFile(book + '/' + name)));
    }
    return files;
  });
}

// What the page's screen-reader region holds: the screen's texts, one an entry.
async function screenTexts(page) {
  return page.evaluate(() => Array.from(document.getElementById('screen-text').children)
    .map((node) => node.textContent));
}

// Waits until the screen-reader region holds a line matching pattern (a RegExp).
async function readerSays(page, pattern, timeout = 10000) {
  const { source, flags } = pattern;
  await page.waitForFunction(({ source, flags }) => Array.from(
    document.getElementById('screen-text').children).some((node) =>
    new RegExp(source, flags).test(node.textContent)), { source, flags }, { timeout });
}

// A fresh browser on the site with the fixture book of the screenshots imported and the
// program started again on it.
async function withFixtureBook(site, browser) {
  const page = await openStarted(site, browser);
  // The installed select.mem differs from the fixture's: the page asks before replacing it.
  const asked = [];
  page.once('dialog', (dialog) => {
    asked.push(dialog.message());
    dialog.accept();
  });
  const said = await importFiles(page, fixtureBookFiles());
  assert.match(said, /Imported 6 files/);
  assert.equal(asked.length, 1);
  assert.match(asked[0], /select\.mem/);
  await restart(page);
  return page;
}

// Where the tests rest the pointer: over the title bar, clear of what they look at.
const kRest = { x: 600, y: 2 };

// Types a qualifying time for circuit 3 into the open Modify Driver Times, not yet saved.
async function typeTime(page, typed) {
  await click(page, 400, 110);  // Qualifying, circuit 3
  await page.waitForTimeout(300);
  await page.keyboard.type(typed);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(1500);
}

// Types a qualifying time for circuit 3 of the driver the desktop shows, and clicks save.
async function typeTimeAndSave(page, typed) {
  await page.keyboard.press('m');
  await page.waitForTimeout(400);
  await typeTime(page, typed);
  await click(page, 610, 435);  // save
}

// Saves a time as typeTimeAndSave does, then starts the page again once the browser has had
// the time to store the book (the page says nothing when a store succeeds).
async function saveTimeAndRestart(page, typed) {
  await typeTimeAndSave(page, typed);
  await page.waitForTimeout(1000);
  await restart(page);
}

// The lines of a driver file of the book.
async function driverLines(page, name) {
  return Buffer.from((await bookFiles(page))[name], 'base64').toString('latin1').split('\r\n');
}

// A folder of the test's own for files it hands to the page: file(name, bytes) writes one
// there and returns its path, remove() takes the folder away again.
function scratchFolder(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  return {
    dir,
    file(name, bytes) {
      fs.writeFileSync(path.join(dir, name), bytes);
      return path.join(dir, name);
    },
    remove: () => fs.rmSync(dir, { recursive: true, force: true }),
  };
}

// Makes the browser's tabs hidden until window.showTab() is called in one of them.
async function hideTabsUntilShown(browser) {
  await browser.context.addInitScript(() => {
    let hidden = true;
    Object.defineProperty(Document.prototype, 'visibilityState', {
      configurable: true,
      get: () => (hidden ? 'hidden' : 'visible'),
    });
    window.showTab = () => {
      hidden = false;
      document.dispatchEvent(new Event('visibilitychange'));
    };
  });
}

// A browser whose pages have no IndexedDB (site data blocked): the book lives in memory only.
async function withoutIndexedDB(browser) {
  await browser.context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { value: undefined });
  });
}

module.exports = {
  typeTime, hideTabsUntilShown, withoutIndexedDB,
  withFixtureBook, kRest, typeTimeAndSave, saveTimeAndRestart, driverLines, scratchFolder,
  screenTexts, readerSays,
  kRoot, kSite, kFixtureBook, startSite, openSite, started, openStarted, restart, statusSays, at,
  moveTo, click, compareWithPng, importFiles, importAnew, fixtureBookFiles, bookFiles, launch,
};
