// What the page around the screen does as web pages do: the tab's title, the sign of the start,
// a printout, and leaving over unsaved edits.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const h = require('./helpers.js');

let site;
test.before(async () => {
  site = await h.startSite();
});
test.after(() => site.server.close());

test('the start is signed, the title names the screen, and a printout holds the screen whole on ' +
     'one page', async () => {
  const browser = await h.launch();
  const { dir, remove } = h.scratchFolder('lapvault-print-');
  try {
    const page = await h.openSite(site, browser);
    // The second of measuring before the first picture says what goes on.
    await page.waitForSelector('#starting:not([hidden])', { timeout: 15000 });
    await h.started(page);
    assert.equal(await page.isVisible('#starting'), false);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.title === 'Lapvault');
    for (const [key, title] of [['n', 'Add New Driver'], ['c', 'Lapvault'], ['h', 'Help']]) {
      await page.keyboard.press(key);
      await page.waitForFunction((want) => document.title.split(' \u2013 ')[0] === want, title);
    }
    const pdf = path.join(dir, 'screen.pdf');
    await page.emulateMedia({ media: 'print' });
    await page.pdf({ path: pdf, format: 'A4', landscape: true });
    const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
    assert.match(info, /^Pages:\s+1$/m);
    // The page holds the screen: its red title bar spans the printed width.
    execFileSync('pdftoppm', ['-r', '30', '-png', '-singlefile', pdf, path.join(dir, 'shot')]);
    const shot = fs.readFileSync(path.join(dir, 'shot.png')).toString('base64');
    const red = await page.evaluate(async (png) => {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(image.width, image.height).getContext('2d');
      canvas.drawImage(image, 0, 0);
      const data = canvas.getImageData(0, 0, image.width, image.height).data;
      let widest = 0;
      for (let y = 0; y < image.height; y++) {
        let run = 0;
        for (let x = 0; x < image.width; x++) {
          const i = (y * image.width + x) * 4;
          run = data[i] > 140 && data[i + 1] < 40 && data[i + 2] < 40 ? run + 1 : 0;
          widest = Math.max(widest, run);
        }
      }
      return widest / image.width;
    }, shot);
    assert.ok(red > 0.8, String(red));
  } finally {
    await browser.close();
    remove();
  }
});

test('leaving over a time typed and not saved stores it, when it can be written whole',
     async () => {
  const browser = await h.launch();
  try {
    const page = await h.withFixtureBook(site, browser);
    page.on('dialog', (dialog) => dialog.accept());  // "Leave"
    await page.keyboard.press('m');
    await h.readerSays(page, /^Modify Driver Times$/);
    await h.typeTime(page, '123456');
    const closed = page.waitForEvent('close', { timeout: 20000 });
    await page.close({ runBeforeUnload: true });
    await closed;
    const again = await h.openStarted(site, browser);
    assert.equal((await h.driverLines(again, 'JoSmit.crr'))[5].slice(8, 16), '   83456');
  } finally {
    await browser.close();
  }
});

test('Back closes the open screen as its cancel does, and asks first over unsaved times',
     async () => {
  const browser = await h.launch();
  try {
    const page = await h.withFixtureBook(site, browser);
    const url = page.url();
    const onDesktop = () => page.waitForFunction(() => document.title === 'Lapvault');
    await h.readerSays(page, /^Selected track: Silverstone$/);
    // Select Track: Back leaves it as a key does, without a new track.
    await page.keyboard.press('t');
    await page.waitForFunction(() => document.title.startsWith('Select Track'));
    await page.goBack({ waitUntil: 'commit' }).catch(() => {});
    await onDesktop();
    await h.readerSays(page, /^Selected track: Silverstone$/);
    assert.equal(page.url(), url);
    // Modify Driver Times with a time typed: Back asks; Cancel stays, OK saves and closes.
    const answers = [false, true];
    page.on('dialog', (dialog) => (answers.shift() ? dialog.accept() : dialog.dismiss()));
    await page.keyboard.press('m');
    await h.readerSays(page, /^Modify Driver Times$/);
    await h.typeTime(page, '123456');
    await page.goBack({ waitUntil: 'commit' }).catch(() => {});
    await page.waitForTimeout(1000);
    assert.equal(answers.length, 1);
    assert.match(await page.title(), /^Modify Driver Times/);
    await page.goBack({ waitUntil: 'commit' }).catch(() => {});
    await onDesktop();
    assert.equal((await h.driverLines(page, 'JoSmit.crr'))[5].slice(8, 16), '   83456');
    // Still the same page, and the program runs on.
    assert.equal(page.url(), url);
    assert.equal(await page.isVisible('#ended'), false);
  } finally {
    await browser.close();
  }
});
