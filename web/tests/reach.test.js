// The page for every user: the keyboard that can leave the canvas and keeps the browser's
// shortcuts, small windows and large ones, a touch screen, and zip files that other tools read.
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

// Where the keyboard's focus is: the canvas (its editable stand-in), an element of the bar, or
// another.
const focused = (page) => page.evaluate(() => (document.activeElement.id === 'entry' ? 'canvas'
  : document.activeElement.closest('#bar') ? 'bar' : document.activeElement.tagName));

test('Tab leaves the canvas, the browser keeps its shortcuts, and the canvas says what it is',
     async () => {
  const browser = await h.launch();
  try {
    const page = await h.openStarted(site, browser);
    assert.equal(await focused(page), 'canvas');
    await page.keyboard.press('Tab');
    assert.notEqual(await focused(page), 'canvas');
    await page.focus('#screen');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(page), 'bar');
    // Which keys the page takes from the browser: only the program's.
    const taken = await page.evaluate(() => {
      const canvas = document.getElementById('entry');
      const keys = [['F5'], ['r', { ctrlKey: true }], ['l', { ctrlKey: true }],
                    ['f', { ctrlKey: true }], ['p', { ctrlKey: true }],
                    ['I', { ctrlKey: true, shiftKey: true }], ['d', { altKey: true }], ['F12'],
                    ['Tab'], ['h'], ['Enter'], ['Escape'], ['Backspace'], ['7']];
      return keys.map(([key, modifiers]) => {
        const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true,
                                                     ...modifiers });
        canvas.dispatchEvent(event);
        return event.defaultPrevented ? key : null;
      }).filter((key) => key !== null);
    });
    assert.deepEqual(taken, ['h', 'Enter', 'Escape', 'Backspace', '7']);
    // A file chooser closed without a choice gives the keys back to the program.
    await page.focus('#fullscreen');
    await page.dispatchEvent('#import-files', 'cancel');
    assert.equal(await focused(page), 'canvas');
    const about = await page.evaluate(() => {
      const canvas = document.getElementById('entry');
      return [canvas.getAttribute('role'),
              document.getElementById(canvas.getAttribute('aria-describedby')).textContent];
    });
    assert.equal(about[0], 'application');
    assert.match(about[1], /screen of Lapvault.*read out/s);
  } finally {
    await browser.close();
  }
});

// The canvas's box in device pixels, and the stage's.
async function shown(page) {
  return page.evaluate(() => {
    const ratio = window.devicePixelRatio;
    const stage = document.getElementById('stage').getBoundingClientRect();
    const box = document.getElementById('screen').getBoundingClientRect();
    return {
      stage: [stage.width * ratio, stage.height * ratio],
      box: [(box.left - stage.left) * ratio, (box.top - stage.top) * ratio, box.width * ratio,
            box.height * ratio],
    };
  });
}

test('the picture fits any window whole, sharp where it can be, and large at 1080p', async () => {
  const cases = [
    // viewport, device scale, whether the scale is a whole number of device pixels
    [[1920, 940], 1, false],  // a maximised window of a 1080p screen: 1.9 times
    [[1400, 1100], 1, true],
    [[1100, 900], 1.25, true],  // 2 device pixels a program pixel
    [[1000, 800], 1.5, true],
    [[700, 600], 2, true],
    [[390, 844], 3, false],  // a phone: 1.8 device pixels a program pixel
    [[390, 844], 1, false],
    [[600, 400], 1, false],
    [[320, 200], 4, false],  // 400 % zoom of a 1280 x 800 window: enlarged to what fits
  ];
  for (const [[width, height], deviceScaleFactor, whole] of cases) {
    const browser = await h.launch({ viewport: { width, height }, deviceScaleFactor });
    try {
      const page = await h.openStarted(site, browser);
      const { stage, box } = await shown(page);
      const label = JSON.stringify({ width, height, deviceScaleFactor, stage, box });
      const scale = box[2] / 640;
      // Never cropped, centred, in proportion.
      assert.ok(box[0] >= -0.01 && box[1] >= -0.01 && box[0] + box[2] <= stage[0] + 0.01 &&
                box[1] + box[3] <= stage[1] + 0.01, label);
      assert.ok(Math.abs(box[0] - (stage[0] - box[2]) / 2) <= 1, label);
      assert.ok(Math.abs(box[3] - 480 * scale) <= 1, label);
      // As large as fits, or a whole number of device pixels that fills most of that.
      const fit = Math.min(stage[0] / 640, stage[1] / 480);
      // Crisp at whole device pixels, smoothed between them.
      const rendering = await page.evaluate(() =>
        getComputedStyle(document.getElementById('screen')).imageRendering);
      if (whole) {
        assert.ok(Math.abs(scale - Math.round(scale)) < 0.001, label);
        assert.ok(scale >= 0.75 * fit && scale <= fit, label);
        assert.equal(rendering, 'pixelated', label);
      } else {
        assert.ok(Math.abs(scale - fit) < 0.01, label);
        assert.equal(rendering, 'auto', label);
      }
    } finally {
      await browser.close();
    }
  }
});

// Of the single-pixel strokes of letters on the canvas (a dark pixel between two light ones),
// how many the page's screenshot does not show: no device pixel where the stroke is drawn is
// darker than its light neighbours by a quarter of the difference. A picture scaled without
// smoothing below one device pixel a program pixel drops whole columns of them.
async function strokesLost(page) {
  const shot = (await page.screenshot()).toString('base64');
  return page.evaluate(async (png) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const shown = new OffscreenCanvas(image.width, image.height).getContext('2d');
    shown.drawImage(image, 0, 0);
    const got = shown.getImageData(0, 0, image.width, image.height).data;
    const want = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    const box = document.getElementById('screen').getBoundingClientRect();
    const left = Math.round(box.left * devicePixelRatio), top = Math.round(box.top * devicePixelRatio);
    const s = box.width * devicePixelRatio / 640;
    // Enlarged, a stroke may fall a device pixel beside where the arithmetic puts it.
    const spread = s > 1 ? 1 : 0;
    const light = (data, i) => (data[i] * 3 + data[i + 1] * 6 + data[i + 2]) / 10;
    let strokes = 0, lost = 0;
    for (let y = 0; y < 480; y++) {
      for (let x = 1; x < 639; x++) {
        const i = (y * 640 + x) * 4;
        const dark = light(want, i), beside = Math.min(light(want, i - 4), light(want, i + 4));
        if (dark >= 64 || beside <= 150) continue;
        strokes++;
        let least = 255;
        for (let yy = Math.floor(y * s) - spread; yy < Math.ceil((y + 1) * s) + spread; yy++) {
          for (let xx = Math.floor(x * s) - spread; xx < Math.ceil((x + 1) * s) + spread; xx++) {
            least = Math.min(least, light(got, ((yy + top) * image.width + xx + left) * 4));
          }
        }
        if (least > beside - 0.25 * (beside - dark)) lost++;
      }
    }
    return { strokes, lost };
  }, shot);
}

test('every stroke of the letters is seen at 600 x 400, on a phone and at 400 % zoom; a long ' +
     'message moves nothing', async () => {
  for (const [width, height, deviceScaleFactor] of [[600, 400, 1], [390, 844, 3], [320, 200, 4]]) {
    const browser = await h.launch({ viewport: { width, height }, deviceScaleFactor });
    try {
      const page = await h.openStarted(site, browser);
      await page.keyboard.press('Enter');
      await page.keyboard.press('n');
      await h.readerSays(page, /^Add new driver$/);
      await page.waitForTimeout(300);
      const { strokes, lost } = await strokesLost(page);
      const label = JSON.stringify({ width, height, deviceScaleFactor, strokes, lost });
      assert.ok(strokes > 500 && lost <= strokes / 100, label);
      // The status line keeps its height with a long message, which its title holds whole.
      const before = await shown(page);
      const long = 'The browser refused to store the book: '.repeat(8);
      await page.evaluate((text) => Module.page.say(text, true), long);
      assert.deepEqual(await shown(page), before, label);
      assert.equal(await page.getAttribute('#status', 'title'), long);
    } finally {
      await browser.close();
    }
  }
});

test('in a phone\'s window and a small one, Modify Driver Times saves from its button', async () => {
  for (const [width, height] of [[390, 844], [600, 400]]) {
    const browser = await h.launch({ viewport: { width, height } });
    try {
      const page = await h.withFixtureBook(site, browser);
      await h.saveTimeAndRestart(page, '123456');
      assert.equal((await h.driverLines(page, 'JoSmit.crr'))[5].slice(8, 16), '   83456',
                   width + 'x' + height);
    } finally {
      await browser.close();
    }
  }
});

test('on a touch screen a tap is a click, and the key bar types the program\'s keys', async () => {
  const browser = await h.launch({ viewport: { width: 390, height: 844 }, hasTouch: true,
                                   isMobile: true });
  try {
    const page = await h.withFixtureBook(site, browser);
    assert.equal(await page.isVisible('#keys'), true);
    // Upright, the page suggests turning the phone; on its side, it does not.
    assert.equal(await page.isVisible('#turn'), true);
    await page.setViewportSize({ width: 844, height: 390 });
    assert.equal(await page.isVisible('#turn'), false);
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForTimeout(300);
    // The toolbar's help button, tapped; a tap beside its page buttons closes it.
    const help = await h.at(page, 30, 80);
    await page.touchscreen.tap(help.x, help.y);
    await h.readerSays(page, /^Help$/);
    const beside = await h.at(page, 600, 300);
    await page.touchscreen.tap(beside.x, beside.y);
    await page.waitForFunction(() => !Array.from(document.getElementById('screen-text').children)
      .some((node) => node.textContent === 'Help'));
    // The status screen on the bar's i, closed with its Enter.
    await page.tap('#keys [data-key="i"]');
    await h.readerSays(page, /^MaxAantal/);
    await page.tap('#keys [data-key="Enter"]');
    await page.waitForFunction(() => !Array.from(document.getElementById('screen-text').children)
      .some((node) => /^MaxAantal/.test(node.textContent)));
  } finally {
    await browser.close();
  }
});

// The names and hosts of a zip file as Debian's zipinfo lists them.
function zipListing(file) {
  return execFileSync('zipinfo', [file], { encoding: 'utf8', env: { ...process.env, LC_ALL: 'C.UTF-8' } });
}

test('the exported zip names its files in UTF-8 for unzip; a zip of code page 437 names imports',
     async () => {
  const browser = await h.launch();
  const { dir, file, remove } = h.scratchFolder('lapvault-zipnames-');
  const driver = fs.readFileSync(path.join(h.kFixtureBook, 'AnnaLind.crr'));
  try {
    const page = await h.openStarted(site, browser);
    page.on('dialog', (dialog) => dialog.accept());
    assert.match(await h.importFiles(page, [file('JoséMüll.crr', driver)]), /Imported 1 file/);
    await h.restart(page);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
    const zipFile = path.join(dir, 'book.zip');
    await download.saveAs(zipFile);
    const listing = zipListing(zipFile);
    assert.match(listing, /-rw-r--r-- .* unx .* JoséMüll\.crr$/m);
    const out = path.join(dir, 'out');
    execFileSync('unzip', ['-q', zipFile, '-d', out], { env: { ...process.env, LC_ALL: 'C.UTF-8' } });
    assert.ok(fs.readFileSync(path.join(out, 'JoséMüll.crr')).equals(driver));
    // A zip as Windows Explorer writes it: names in code page 437, without the UTF-8 flag.
    const LapvaultZip = require('vm').runInThisContext(
      fs.readFileSync(path.join(h.kSite, 'zip.js'), 'utf8') + '\nLapvaultZip');
    const other = Buffer.from(driver.toString('latin1').replace(/\r\n[^\r]*\r\n/, '\r\nOther\r\n'),
                              'latin1');
    const zip = Buffer.from(LapvaultZip.write([{ name: 'Jos#M#ll.crr', bytes: other }]));
    for (let at = zip.indexOf('Jos#M#ll'); at >= 0; at = zip.indexOf('Jos#M#ll', at + 1)) {
      zip[at + 3] = 0x82;  // é
      zip[at + 5] = 0x81;  // ü
    }
    zip.writeUInt16LE(0, 6);  // the local header's flags
    zip.writeUInt16LE(0, zip.indexOf(Buffer.from([0x50, 0x4b, 0x01, 0x02])) + 8);
    // The same driver's file, which the user agrees to replace.
    assert.match(await h.importAnew(page, [file('explorer.zip', zip)]), /^Imported 1 file/);
    await h.restart(page);
    const book = await h.bookFiles(page);
    assert.deepEqual(Object.keys(book).filter((name) => /\.crr$/.test(name)), ['JoséMüll.crr']);
    assert.ok(Buffer.from(book['JoséMüll.crr'], 'base64').equals(other));
  } finally {
    await browser.close();
    remove();
  }
});
