// A book zip from a machine whose sync engine kept conflict copies: the page imports the files
// as they are, and the program's next start merges each copy into its driver, as on the desktop.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const fs = require('fs');
const os = require('os');
const h = require('./helpers.js');

const LapvaultZip = require('vm').runInThisContext(
  fs.readFileSync(path.join(h.kSite, 'zip.js'), 'utf8') + '\nLapvaultZip');

// A driver file as the program writes it; times[c] the Practice, Qualifying and Race times of
// circuit c + 1.
function driverFile(first, last, team, times) {
  let text = first + '\r\n' + last + '\r\n' + team + '\r\n';
  for (let c = 0; c < 16; c++) {
    text += (times[c] || [0, 0, 0]).map((t) => String(t).padStart(8)).join('') + '\r\n';
  }
  return Buffer.from(text, 'latin1');
}

// Waits until the screen's pixel (300, 240), inside a notice's box, has the colour rgb.
async function pixelBecomes(page, rgb) {
  await page.waitForFunction((rgb) => {
    const pixel = document.getElementById('screen').getContext('2d').getImageData(300, 240, 1, 1).data;
    return pixel[0] === rgb[0] && pixel[1] === rgb[1] && pixel[2] === rgb[2];
  }, rgb, { timeout: 15000 });
}

let site;
test.before(async () => {
  site = await h.startSite();
});
test.after(() => site.server.close());

test('a book zip with conflict copies is merged at the next start', async () => {
  const browser = await h.launch();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lapvault-conflicts-'));
  const syncthing = 'JoSmit.sync-conflict-20261225-121314-ABCDEFG.crr';
  const nextcloud = 'JoSmit (conflicted copy 2026-12-25 121314).crr';
  try {
    const zip = path.join(dir, 'lapvault-book.zip');
    fs.writeFileSync(zip, Buffer.from(LapvaultZip.write([
      ['Lapvault/JoSmit.crr', driverFile('Jo', 'Smithers', '', [[0, 84000, 0]])],
      ['Lapvault/' + syncthing, driverFile('Jo', 'Smithers', 'Team A', [[0, 83456, 0]])],
      ['Lapvault/' + nextcloud, driverFile('Jo', 'Smithers', '', [[0, 0, 0], [91000, 0, 0]])],
    ].map(([name, bytes]) => ({ name, bytes })))));
    const page = await h.openStarted(site, browser);
    assert.match(await h.importFiles(page, [zip]), /Imported 3 files/);
    await h.restart(page);
    // The notice of the merge, blue: good news.
    await pixelBecomes(page, [0, 0, 170]);
    const merged = driverFile('Jo', 'Smithers', 'Team A', [[0, 83456, 0], [91000, 0, 0]]);
    // Stored in the browser: a second start finds the merged book, and nothing more to merge.
    await h.restart(page);
    const files = await h.bookFiles(page);
    assert.equal(files['JoSmit.crr'], merged.toString('base64'));
    const copies = Object.keys(files).filter((name) => name.startsWith('JoSmit')).sort();
    assert.deepEqual(copies, [nextcloud + '.merged', 'JoSmit.crr', syncthing + '.merged']);
    await pixelBecomes(page, [170, 170, 170]);
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
