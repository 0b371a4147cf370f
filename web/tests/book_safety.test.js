// The book in hostile cases: a second tab, a full store, a page that goes while the program
// runs, a browser that keeps nothing.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const h = require('./helpers.js');

let site;
test.before(async () => {
  site = await h.startSite();
});
test.after(() => site.server.close());

test('a refused tab reads nothing, takes no keys, cannot import or export, and takes the book ' +
     'once it is free',
     async () => {
  const browser = await h.launch();
  const { file, remove } = h.scratchFolder('lapvault-refused-');
  try {
    const first = await h.withFixtureBook(site, browser);
    const second = await h.openSite(site, browser);
    await h.statusSays(second, /open in another tab/, 10000);
    // Keys typed into the waiting tab are not kept for its program: h would open Help there
    // once it has the book (and x would end it).
    await h.click(second, 300, 300);
    await second.keyboard.press('h');
    assert.deepEqual(await second.evaluate(() => ['import', 'export'].map((id) =>
      document.getElementById(id).disabled)), [true, true]);
    // The first tab saves a time meanwhile.
    await h.typeTimeAndSave(first, '123456');
    await first.waitForTimeout(1500);
    const saved = (await h.bookFiles(first))['JoSmit.crr'];
    // An import pushed into the refused tab past its disabled button does nothing: the tab has
    // read no book that it could write back.
    const old = fs.readFileSync(path.join(h.kFixtureBook, 'JoSmit.crr'));
    await second.setInputFiles('#import-files', [file('JoSmit.crr', old)]);
    await second.waitForTimeout(1000);
    assert.match(await second.textContent('#status'), /open in another tab/);
    assert.equal(await second.evaluate(() => Module.FS.analyzePath(LapvaultBook.kBook).exists), false);
    // Once the first tab has gone, the second one has the book as the first one left it.
    await first.close();
    await h.started(second);
    await h.readerSays(second, /^Selected track:/);
    await second.waitForTimeout(1000);
    assert.equal((await h.screenTexts(second)).includes('Help'), false);
    assert.equal((await h.bookFiles(second))['JoSmit.crr'], saved);
    assert.deepEqual(await second.evaluate(() => ['import', 'export'].map((id) =>
      document.getElementById(id).disabled)), [false, false]);
  } finally {
    await browser.close();
    remove();
  }
});

// How a store fails: the browser aborts the transaction as it commits (a full store, with a
// QuotaExceededError and no error event before) and closes the connection, which refuses every
// transaction after ("The database connection is closing"), and while the disk has no room the
// database does not open again either; or the transaction never ends (a stuck store).
// (Chromium takes Storage.overrideQuotaForOrigin, but its IndexedDB commits past the quota set,
// so the browser's refusals are played here, as Chromium showed them on a full file system.)
function failStores(how) {
  const open = IDBDatabase.prototype.transaction;
  window.storesFail = true;
  IDBDatabase.prototype.transaction = function (stores, mode) {
    const transaction = open.call(this, stores, mode);
    if (!window.storesFail || mode !== 'readwrite') return transaction;
    if (how === 'full' && !window.openFails) {
      window.openFails = true;
      const openDatabase = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (...args) {
        const request = openDatabase.apply(this, args);
        if (!window.storesFail) return request;
        request.addEventListener('success', (event) => {
          event.stopImmediatePropagation();
          request.result.close();
          Object.defineProperty(request, 'error', { get: () => new DOMException('no room', 'UnknownError') });
          request.dispatchEvent(new Event('error'));
        }, { once: true });
        return request;
      };
    }
    if (how === 'full') {
      Object.defineProperty(transaction, 'error', {
        get: () => new DOMException('The quota has been exceeded.', 'QuotaExceededError'),
      });
      setTimeout(() => {
        transaction.abort();
        this.close();
      }, 0);
    } else {
      const keepBusy = () => {
        try {
          transaction.objectStore(stores[0]).get('none').onsuccess = keepBusy;
        } catch (ended) {
          // aborted
        }
      };
      keepBusy();
    }
    return transaction;
  };
}

for (const [how, said, within] of [
  ['full', /storage for this page is full: the last save failed.*Export the book/, 5000],
  ['stuck', /did not store the book in time\): the last save failed/, 20000],
]) {
  test('a save into a ' + how + ' store fails within seconds, says so on the screen and the ' +
       'page, and keeps the old file; then it saves', async () => {
    const browser = await h.launch();
    try {
      const page = await h.withFixtureBook(site, browser);
      const before = (await h.bookFiles(page))['JoSmit.crr'];
      await page.evaluate(failStores, how);
      const from = Date.now();
      await h.typeTimeAndSave(page, '123456');
      await h.readerSays(page, /^Save failed!$/, within);
      await h.statusSays(page, said);
      assert.ok(Date.now() - from < within, (Date.now() - from) + ' ms');
      // Nothing half-written: the book in memory is the one IndexedDB keeps.
      assert.equal((await h.bookFiles(page))['JoSmit.crr'], before);
      // Once stores work again, the next save is stored (from the screen, if it is still open).
      await page.evaluate(() => { window.storesFail = false; });
      await page.waitForTimeout(1500);
      if ((await h.screenTexts(page)).includes('Modify Driver Times')) await h.click(page, 610, 435);
      else await h.typeTimeAndSave(page, '123456');
      await page.waitForTimeout(1500);
      // Stored, and said so: the message of the failure has gone, and the program found the
      // file as it had left it.
      await h.statusSays(page, /^Saved/);
      assert.equal(await page.evaluate(() => document.getElementById('status').className), '');
      assert.equal((await h.screenTexts(page)).includes('File edited!'), false);
      await h.restart(page);
      assert.equal((await h.driverLines(page, 'JoSmit.crr'))[5].slice(8, 16), '   83456');
    } finally {
      await browser.close();
    }
  });
}

test('a reload keeps the selection, as leaving with x does', async () => {
  const browser = await h.launch();
  try {
    const page = await h.withFixtureBook(site, browser);
    await h.readerSays(page, /^Selected track: Silverstone$/);
    await page.keyboard.press('t');
    await page.waitForTimeout(400);
    await h.click(page, 120, 73);  // Spa-Francorchamps
    await h.readerSays(page, /^Selected track: Spa/);
    await h.restart(page);
    await h.readerSays(page, /^Selected track: Spa/);
  } finally {
    await browser.close();
  }
});

test('leaving the page asks first while a screen holds edits not yet saved', async () => {
  const browser = await h.launch();
  try {
    const asked = [];
    const answer = (dialog) => {
      asked.push(dialog.type());
      dialog.dismiss();
    };
    // On the desktop nothing is asked.
    const first = await h.withFixtureBook(site, browser);
    first.on('dialog', answer);
    const closed = first.waitForEvent('close', { timeout: 20000 });
    await first.close({ runBeforeUnload: true });
    await closed;
    assert.deepEqual(asked, []);
    // Over Modify Driver Times with a time typed and not saved the browser asks, and the page
    // stays when the user says so.
    const page = await h.openStarted(site, browser);
    page.on('dialog', answer);
    await page.keyboard.press('m');
    await h.readerSays(page, /^Modify Driver Times$/);
    await h.typeTime(page, '123456');
    await page.close({ runBeforeUnload: true });
    await page.waitForTimeout(1000);
    assert.deepEqual(asked, ['beforeunload']);
    assert.equal(page.isClosed(), false);
  } finally {
    await browser.close();
  }
});

test('every browser is told that the book is in it only; a week of changes not exported is a ' +
     'reminder; lasting storage is asked for at the first save', async () => {
  const browser = await h.launch();
  try {
    // A browser that does not grant lasting storage, and a private window's large quota (as
    // Chromium reports it), which says nothing.
    await browser.context.addInitScript(() => {
      window.persistAsked = 0;
      navigator.storage.persist = async () => {
        window.persistAsked++;
        return false;
      };
    });
    const page = await h.withFixtureBook(site, browser);
    await h.restart(page);
    await h.statusSays(page, /kept in this browser only \(in a private window, until it closes\)/);
    assert.equal(await page.evaluate(() => window.persistAsked), 0);
    await h.typeTimeAndSave(page, '123456');
    await h.statusSays(page, /browser may still clear this page's data/);
    assert.equal(await page.evaluate(() => window.persistAsked), 1);
    // Changes made eight days ago and never exported: a reminder at the start, until an export.
    await page.evaluate(() => localStorage.setItem('lapvault-unexported-since',
                                                   String(Date.now() - 8 * 24 * 3600 * 1000)));
    await h.restart(page);
    await h.statusSays(page, /changes that were not exported for 8 days: export it/);
    await Promise.all([page.waitForEvent('download'), page.click('#export')]);
    await h.restart(page);
    await h.statusSays(page, /kept in this browser only/);
  } finally {
    await browser.close();
  }
});

test('a book in memory only takes an import at once, without a reload', async () => {
  const browser = await h.launch();
  try {
    await h.withoutIndexedDB(browser);
    const page = await h.openStarted(site, browser);
    assert.match(await page.textContent('#status'), /in memory only/);
    await page.keyboard.press('Enter');  // the start-up notice of an empty book
    const said = await h.importAnew(page, [path.join(h.kFixtureBook, 'AnnaLind.crr')]);
    assert.match(said, /Imported 1 file into the book in memory: Select Driver \(d\) reads/);
    await page.keyboard.press('d');
    await h.readerSays(page, /^Lindqvist$/);
  } finally {
    await browser.close();
  }
});
