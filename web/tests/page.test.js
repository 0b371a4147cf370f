// The page in headless Chromium: the same screens as the headless program, the book kept in
// the browser, import and export, the report, one tab per book.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const fs = require('fs');
const os = require('os');
const { execFileSync } = require('child_process');
const h = require('./helpers.js');

let site;
test.before(async () => {
  site = await h.startSite();
});
test.after(() => site.server.close());

const { kRest, typeTimeAndSave, saveTimeAndRestart, driverLines, scratchFolder } = h;
const withFixtureBook = (browser) => h.withFixtureBook(site, browser);

test('the canvas shows the screens as the headless program does', async () => {
  const browser = await h.launch();
  try {
    const page = await withFixtureBook(browser);
    await h.moveTo(page, kRest.x, kRest.y);
    const screens = [
      ['desktop', null],
      ['select-track', 't'],
      ['best-times', 'b'],
      ['help', 'h'],
    ];
    for (const [name, key] of screens) {
      if (key) await page.keyboard.press(key);
      const result = await h.compareWithPng(page, path.join(h.kRoot, 'docs', name + '.png'), kRest);
      assert.equal(result.differing, 0, name + ': ' + JSON.stringify(result.first));
      // Each of these screens closes on a key or a click beside its buttons.
      if (key) {
        await h.click(page, 630, 470);
        await h.moveTo(page, kRest.x, kRest.y);
        const back = await h.compareWithPng(page, path.join(h.kRoot, 'docs/desktop.png'), kRest);
        assert.equal(back.differing, 0, 'desktop after ' + name + ': ' + JSON.stringify(back.first));
      }
    }
  } finally {
    await browser.close();
  }
});

test('a time typed and saved survives a reload', async () => {
  const browser = await h.launch();
  try {
    const page = await withFixtureBook(browser);
    const before = await driverLines(page, 'JoSmit.crr');
    await saveTimeAndRestart(page, '123456');
    const after = await driverLines(page, 'JoSmit.crr');
    assert.notDeepEqual(after, before);
    assert.equal(after[5].slice(8, 16), '   83456', after[5]);
  } finally {
    await browser.close();
  }
});

test('export, then import on a fresh profile, gives the same book byte for byte', async () => {
  const first = await h.launch();
  const scratch = scratchFolder('lapvault-export-');
  const zipFile = path.join(scratch.dir, 'book.zip');
  let book;
  try {
    const page = await withFixtureBook(first);
    book = await h.bookFiles(page);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
    assert.equal(download.suggestedFilename(), 'lapvault-book.zip');
    await download.saveAs(zipFile);
  } finally {
    await first.close();
  }
  const second = await h.launch();
  try {
    const page = await h.openStarted(site, second);
    page.on('dialog', (dialog) => dialog.accept());
    assert.match(await h.importFiles(page, [zipFile]), /Imported/);
    await h.restart(page);
    const imported = await h.bookFiles(page);
    assert.deepEqual(Object.keys(imported).sort(), Object.keys(book).sort());
    const differing = Object.keys(book).filter((name) => imported[name] !== book[name]);
    assert.deepEqual(differing, []);
  } finally {
    await second.close();
    scratch.remove();
  }
});

test('p downloads the report it writes into the book', async () => {
  const browser = await h.launch();
  try {
    const page = await withFixtureBook(browser);
    const downloads = [];
    page.on('download', (download) => downloads.push(download));
    await page.keyboard.press('p');
    // The report takes longer on a loaded machine; wait for both files, not a fixed time.
    const deadline = Date.now() + 30000;
    while (downloads.length < 2 && Date.now() < deadline) await page.waitForTimeout(100);
    const names = downloads.map((download) => download.suggestedFilename()).sort();
    assert.deepEqual(names, ['report.csv', 'report.pdf']);
    const book = await h.bookFiles(page);
    for (const download of downloads) {
      const file = await download.path();
      assert.equal(fs.readFileSync(file).toString('base64'), book[download.suggestedFilename()]);
    }
  } finally {
    await browser.close();
  }
});

test('a second tab on the book is refused and does not start the program', async () => {
  const browser = await h.launch();
  try {
    const page = await h.openStarted(site, browser);
    const second = await h.openSite(site, browser);
    await h.statusSays(second, /another tab/, 10000);
    await second.waitForTimeout(1500);
    assert.equal(await second.evaluate(() => performance.getEntriesByName('lapvault-start').length), 0);
    // Once the first tab has gone, a reload of the second one gets the book.
    await page.close();
    await h.restart(second);
  } finally {
    await browser.close();
  }
});

test('the bells of the start-up notice sound one after the other, with the desktop\'s sound',
     async () => {
  const browser = await h.launch();
  try {
    await browser.context.addInitScript(() => {
      window.bells = [];
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (when) {
        const samples = this.buffer.getChannelData(0);
        window.bells.push({ when, duration: this.buffer.duration, first: samples[0],
                            last: samples[samples.length - 1] });
        return start.apply(this, arguments);
      };
    });
    // The tab is first hidden, so that the page is touched (a click on its bar, which the
    // program does not get) before the program starts.
    await h.hideTabsUntilShown(browser);
    const page = await h.openSite(site, browser);
    await h.statusSays(page, /starts when this tab is shown/);
    await page.click('#name');
    await page.evaluate(() => window.showTab());
    await h.started(page);
    await page.waitForFunction(() => window.bells.length === 2);
    const [one, two] = await page.evaluate(() => window.bells);
    // A tone of 125 ms, then 75 ms of silence (the desktop's samples).
    assert.ok(Math.abs(one.duration - 0.2) < 0.001, JSON.stringify(one));
    assert.notEqual(one.first, 0);
    assert.equal(one.last, 0);
    assert.ok(two.when >= one.when + one.duration - 1e-6, JSON.stringify([one, two]));
  } finally {
    await browser.close();
  }
});

test('without IndexedDB the program runs on a book in memory and the page says so', async () => {
  const browser = await h.launch();
  try {
    await h.withoutIndexedDB(browser);
    const page = await h.openStarted(site, browser);
    assert.match(await page.textContent('#status'), /in memory only/);
    await page.keyboard.press('Enter');  // the start-up notice of an empty book
    await h.moveTo(page, kRest.x, kRest.y);
    await page.keyboard.press('i');
    await page.waitForTimeout(300);
    await page.keyboard.press('Enter');
    await page.keyboard.press('x');
    await page.waitForSelector('#ended:not([hidden])');
    assert.match(await page.textContent('#ended-text'), /Lapvault has ended\./);
    // The end is no error of the page.
    assert.deepEqual(page.messages.filter((text) => /^error:/.test(text)), []);
    await page.click('#again');
    await h.started(page);
    assert.equal(await page.isHidden('#ended'), true);
  } finally {
    await browser.close();
  }
});

test('the end of the program is said on the page, with a fatal error in its words', async () => {
  const browser = await h.launch();
  try {
    const page = await h.openStarted(site, browser);
    // A driver file with a malformed number, put where an import leaves its files (the
    // import itself refuses such a file).
    await page.evaluate(() => new Promise((resolve) => {
      Module.FS.writeFile(LapvaultBook.kIncoming + '/Bad.crr', 'Ann\r\nOther\r\nTeam\r\n  12x45\r\n');
      Module.FS.syncfs(false, resolve);
    }));
    await page.reload();
    await page.waitForSelector('#ended:not([hidden])', { timeout: 15000 });
    assert.match(await page.textContent('#fatal'), /Runtime error 106: Bad\.crr: malformed number/);
    assert.match(await page.textContent('#ended-text'), /exit code 106/);
  } finally {
    await browser.close();
  }
});

// Zip files made as a zip tool makes them, with the page's own writer.
const LapvaultZip = require('vm').runInThisContext(
  fs.readFileSync(path.join(h.kSite, 'zip.js'), 'utf8') + '\nLapvaultZip');

function zipOf(entries) {
  return Buffer.from(LapvaultZip.write(entries.map(([name, text]) => ({
    name, bytes: typeof text === 'string' ? Buffer.from(text, 'latin1') : text,
  }))));
}

test('an import takes only book files, and replaces none without asking', async () => {
  const browser = await h.launch();
  const { file, remove } = scratchFolder('lapvault-import-');
  const driver = fs.readFileSync(path.join(h.kFixtureBook, 'AnnaLind.crr'));
  try {
    const page = await withFixtureBook(browser);
    const book = await h.bookFiles(page);
    let dialogs = 0;
    page.on('dialog', (dialog) => {
      dialogs++;
      dialog.dismiss();
    });
    const cases = [
      [[file('up.zip', zipOf([['../Evil.crr', driver]]))], /refused: the zip holds a path outside/],
      [[file('abs.zip', zipOf([['/tmp/Evil.crr', driver]]))], /refused: the zip holds a path outside/],
      [[file('drive.zip', zipOf([['C:\\Evil.crr', driver]]))], /refused: the zip holds a path outside/],
      [[file('junk.zip', 'this is no zip')], /refused: it is no zip file/],
      [[file('notes.zip', zipOf([['notes.txt', 'hello'], ['sub/deep/Deep.crr', driver]]))],
       /Nothing imported\. Left out: notes\.txt \(not a book file\), sub\/deep\/Deep\.crr \(not a book file\)/],
      [[file('Empty.crr', '')], /Left out: Empty\.crr \(empty\)/],
      [[file('Bad.crr', 'Ann\r\nOther\r\nTeam\r\n   12x45       0       0\r\n')],
       /Left out: Bad\.crr \(malformed numbers\)/],
      [[file('Huge.crr', Buffer.alloc(2 << 20, 0x20))], /Left out: Huge\.crr \(too large\)/],
      // A driver the book has in another letter case is the same file: the user is asked,
      // and says no here.
      [[file('JOSMIT.crr', driver)], /Nothing imported\. Left out: JoSmit\.crr \(kept the book's own\)/],
    ];
    for (const [files, expected] of cases) {
      assert.match(await h.importAnew(page, files), expected, files.join(' '));
    }
    assert.equal(dialogs, 1);
    // A zip of a book folder, as a desktop user makes it: the files inside one folder.
    await page.setInputFiles('#import-files', [file('folder.zip', zipOf([
      ['Lapvault/NewOne.crr', driver],
    ]))]);
    await h.statusSays(page, /Imported 1 file/);
    await h.restart(page);
    const after = await h.bookFiles(page);
    assert.deepEqual(Object.keys(after).sort(), Object.keys(book).concat(['NewOne.crr']).sort());
    // The reload ended the program as x does, which writes the selection again (with the
    // selected driver's file); every other file is as it was.
    for (const name of Object.keys(book).filter((name) => name !== 'select.mem')) {
      assert.equal(after[name], book[name], name);
    }
    const selection = (files) => Buffer.from(files['select.mem'], 'base64').toString('latin1')
      .split('\r\n').slice(0, 2);
    assert.deepEqual(selection(after), selection(book));
    assert.equal(after['NewOne.crr'], driver.toString('base64'));
  } finally {
    await browser.close();
    remove();
  }
});

test('a file saved in the book after an import of it is replaced only if the user says so again',
     async () => {
  const browser = await h.launch();
  const { file: write, remove } = scratchFolder('lapvault-again-');
  try {
    const page = await withFixtureBook(browser);
    const original = Buffer.from((await h.bookFiles(page))['JoSmit.crr'], 'base64');
    const imported = Buffer.from(original.toString('latin1').replace('Redline Racing', 'Other Team'),
                                 'latin1');
    const file = write('JoSmit.crr', imported);
    const asked = [];
    const answers = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.message());
      dialog[answers.shift() ? 'accept' : 'dismiss']();
    });
    for (const [replaceAgain, typed] of [[false, '123456'], [true, '112233']]) {
      answers.push(true, replaceAgain);  // yes to the import; then the answer at the start
      assert.match(await h.importFiles(page, [file]), /Imported 1 file/);
      // The user goes on in the program and saves the driver before the page is reloaded.
      await saveTimeAndRestart(page, typed);
      assert.match(asked[asked.length - 1],
                   /JoSmit\.crr has been saved in the book since it was imported/);
      const now = Buffer.from((await h.bookFiles(page))['JoSmit.crr'], 'base64');
      if (replaceAgain) {
        assert.ok(now.equals(imported));
      } else {
        const lines = now.toString('latin1').split('\r\n');
        assert.equal(lines[2], 'Redline Racing');
        assert.equal(lines[5].slice(8, 16), '   83456', lines[5]);
      }
    }
    assert.equal(asked.length, 4);
  } finally {
    await browser.close();
    remove();
  }
});

test('the lap times of a CSV file go into the book at the next start, once the user has seen them',
     async () => {
  const browser = await h.launch();
  const { file, remove } = scratchFolder('lapvault-csv-');
  try {
    const page = await withFixtureBook(browser);
    const before = (await h.bookFiles(page))['JoSmit.crr'];
    const asked = [];
    let answer = 'dismiss';
    page.on('dialog', (dialog) => {
      asked.push(dialog.message());
      dialog[answer]();
    });
    const csv = file('laps.csv', 'First name,Last name,Circuit,Qualifying\r\n' +
                     'Jo,Smithers,1,1:01.234\r\nBad,Row,99,x\r\n');
    const importing = async (files, expected) =>
      assert.match(await h.importAnew(page, files), expected);
    await importing([file('names.csv', 'Who,When\r\nJo,1:00.000\r\n')],
                    /Import refused: names\.csv: .*"First name" and "Last name"/);
    await importing([csv], /^Nothing imported\.$/);
    answer = 'accept';
    await importing([csv], /go into the book when Lapvault starts again.*Some rows were refused/);
    // The user saw what the import does, and the row it refuses.
    assert.equal(asked.length, 2);
    assert.match(asked[1], /Jo Smithers, .*, Qualifying: .* -> 1m01\.234s/);
    assert.match(asked[1], /line 3 refused: unknown circuit "99"/);
    assert.equal((await h.bookFiles(page))['JoSmit.crr'], before);
    // A time saved before the next start stays: the import merges into the book as it is then.
    await saveTimeAndRestart(page, '123456');
    assert.match(await page.textContent('#status'), /imported lap times are in the book \(1 driver file changed\)/);
    const lines = await driverLines(page, 'JoSmit.crr');
    assert.equal(lines[3].slice(8, 16), '   61234', lines[3]);
    assert.equal(lines[5].slice(8, 16), '   83456', lines[5]);
    // Merged once: the file waits no longer.
    await h.restart(page);
    assert.match(await page.textContent('#status'), /The book is kept in this browser/);
  } finally {
    await browser.close();
    remove();
  }
});

// The import's confirmation for results files, answered by act(): what it asked, and what the
// page said after it.
async function answerResultsChoice(page, files, act) {
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await page.setInputFiles('#import-files', files);
  await page.waitForSelector('#import-choice[open]', { timeout: 30000 });
  const asked = await page.textContent('#import-choice');
  await act();
  await page.waitForFunction(() => document.getElementById('status').textContent !== '',
                             null, { timeout: 30000 });
  return { asked, status: await page.textContent('#status') };
}

test('the games\' results files, several, in a zip or renamed, go into the book with the ' +
     'drivers the user ticks', async () => {
  const browser = await h.launch();
  const { dir, file, remove } = scratchFolder('lapvault-results-');
  try {
    const page = await withFixtureBook(browser);
    // No window dialog asks anything of results files.
    page.on('dialog', (dialog) => {
      assert.fail('a window dialog: ' + dialog.message());
    });
    // A server's qualifying at Monza, in UTF-16 without a byte-order mark as the server writes
    // it: Jo is faster than the book, an invalid lap faster still does not count; Max Ernst is
    // a stranger to the book.
    const acc = JSON.stringify({
      sessionType: 'Q', trackName: 'monza',
      sessionResult: { leaderBoardLines: [
        { car: { carId: 1, teamName: '', drivers: [
          { firstName: 'Jo', lastName: 'Smithers', shortName: 'SMI' }] } },
        { car: { carId: 2, teamName: '', drivers: [
          { firstName: 'Max', lastName: 'Ernst', shortName: 'ERN' }] } }] },
      laps: [{ carId: 1, driverIndex: 0, laptime: 79000, isValidForBest: false },
             { carId: 1, driverIndex: 0, laptime: 80500, isValidForBest: true },
             { carId: 2, driverIndex: 0, laptime: 85000, isValidForBest: true }],
    });
    const accFile = file('231224_200000_Q.json', Buffer.from(acc, 'utf16le'));
    // Renamed, without an ending: told by what it holds.
    const xmlFile = file('sebring', '<?xml version="1.0" encoding="utf-8"?>\r\n' +
      '<!DOCTYPE rF [\r\n<!ENTITY rFEnt "rFactor Entity">\r\n]>\r\n<rFactorXML>' +
      '<RaceResults><TrackEvent>Sebring [Virtua_LM]</TrackEvent><Race><Driver><Name>Jo ' +
      'Smithers</Name><Lap num="1">70.0000</Lap></Driver></Race></RaceResults></rFactorXML>');
    const cancelled = await answerResultsChoice(page, [accFile, xmlFile], async () => {
      // Ticked for results files; the book's strangers are offered, none ticked.
      assert.equal(await page.isChecked('#import-known'), true);
      assert.equal(await page.isChecked('#import-others input[value="Max Ernst"]'), false);
      await page.click('#import-no');
    });
    assert.match(cancelled.status, /^Nothing imported\.$/);
    assert.match(cancelled.asked, /^Import the lap times of 2 results files\?/);
    assert.match(cancelled.asked, /Jo Smithers, Monza, Qualifying: 1m21\.826s -> 1m20\.500s/);
    assert.match(cancelled.asked, /sebring: the track "Sebring \[Virtua_LM\]" is no circuit of Circuits\.dat; .*add a line "Sebring \[Virtua_LM\] = CIRCUIT NUMBER OR NAME" to Tracks\.txt/);
    assert.match(cancelled.asked, /Only drivers already in the book/);
    assert.match(cancelled.asked, /Max Ernst \(1m25\.000s\)/);
    assert.doesNotMatch(cancelled.asked, /new driver/);

    // The same files in a zip, made by the zip tool users have; Max ticked.
    execFileSync('zip', ['-q', '-j', path.join(dir, 'session.zip'), accFile, xmlFile]);
    const taken = await answerResultsChoice(page, [path.join(dir, 'session.zip')], async () => {
      await page.check('#import-others input[value="Max Ernst"]');
      await page.waitForFunction(() => /Max Ernst: new driver/.test(
        document.getElementById('import-report').textContent), null, { timeout: 30000 });
      await page.click('#import-yes');
    });
    assert.match(taken.status, /go into the book when Lapvault starts again.*Some were left out/);
    await h.restart(page);
    assert.match(await page.textContent('#status'),
                 /imported lap times are in the book \(2 driver files changed\)/);
    const lines = await driverLines(page, 'JoSmit.crr');
    assert.equal(lines[3], '   82437   80500   83727');
    assert.equal((await driverLines(page, 'MaxErns.crr'))[3].slice(8, 16), '   85000');
    await h.restart(page);
    assert.match(await page.textContent('#status'), /The book is kept in this browser/);
  } finally {
    await browser.close();
    remove();
  }
});

// An iRacing telemetry file as the game writes it: the header, the disk header, the variable
// headers (more than the import reads, in the game's order), the session text, then one record
// of recordLength bytes a tick; laps: [session, LapCompleted, LapLastLapTime] for each tick.
function ibtFile(sessionText, ticks, recordLength) {
  const vars = [['SessionTime', 5, 0], ['Speed', 4, 8], ['SessionNum', 2, 12],
                ['LapLastLapTime', 4, 16], ['LapCompleted', 2, 20]];
  const text = Buffer.from(sessionText + '\0\0\0\0', 'latin1');
  const textAt = 144 + vars.length * 144;
  const recordsAt = textAt + text.length;
  const out = Buffer.alloc(recordsAt + ticks.length * recordLength);
  [2, 1, 60, 1, text.length, textAt, vars.length, 144, 1, recordLength].forEach(
    (value, n) => out.writeInt32LE(value, n * 4));
  out.writeInt32LE(ticks.length, 48);
  out.writeInt32LE(recordsAt, 52);
  out.writeInt32LE(ticks.length, 112 + 28);
  vars.forEach(([name, type, offset], v) => {
    out.writeInt32LE(type, 144 + v * 144);
    out.writeInt32LE(offset, 144 + v * 144 + 4);
    out.writeInt32LE(1, 144 + v * 144 + 8);
    out.write(name, 144 + v * 144 + 16, 'latin1');
  });
  text.copy(out, textAt);
  ticks.forEach(([session, completed, last], t) => {
    const at = recordsAt + t * recordLength;
    out.writeDoubleLE(t / 60, at);
    out.writeFloatLE(40, at + 8);
    out.writeInt32LE(session, at + 12);
    out.writeFloatLE(last, at + 16);
    out.writeInt32LE(completed, at + 20);
  });
  return out;
}

test('an iRacing telemetry file larger than any results file goes into the book, read in parts',
     async () => {
  const browser = await h.launch();
  const { file, remove } = scratchFolder('lapvault-ibt-');
  try {
    const page = await withFixtureBook(browser);
    // A race at Monza: an out lap, then laps whose times come 12 ticks after the line, the
    // fastest last; records of 2 KB, as real ones are, so the file is 20 MB.
    const ticks = [];
    let completed = 0;
    let last = -1;
    for (const lap of [-1, 84.5, 83.25, 83.0]) {
      completed += 1;
      for (let t = 0; t < 12; ++t) ticks.push([0, completed, last]);
      last = lap;
      for (let t = 0; t < 2400; ++t) ticks.push([0, completed, last]);
    }
    const weekend = '---\nWeekendInfo:\n TrackName: monza full\n TrackDisplayName: Autodromo ' +
      'Nazionale Monza\nSessionInfo:\n Sessions:\n - SessionNum: 0\n   SessionType: Race\n' +
      'DriverInfo:\n DriverCarIdx: 1\n Drivers:\n - CarIdx: 0\n   UserName: Pace Car\n' +
      ' - CarIdx: 1\n   UserName: Jo Smithers\n...\n';
    const ibt = file('monza full 2026-01-03 18-00-00.ibt', ibtFile(weekend, ticks, 2048));
    assert.ok(fs.statSync(ibt).size > (16 << 20));
    const taken = await answerResultsChoice(page, [ibt], async () => {
      await page.click('#import-yes');
    });
    assert.match(taken.asked, /Jo Smithers, Monza, Race: 1m23\.727s -> 1m23\.000s/);
    assert.match(taken.status, /go into the book when Lapvault starts again/);
    await h.restart(page);
    assert.match(await page.textContent('#status'),
                 /imported lap times are in the book \(1 driver file changed\)/);
    assert.equal((await driverLines(page, 'JoSmit.crr'))[3], '   82437   81826   83000');
  } finally {
    await browser.close();
    remove();
  }
});

test('the laps lapvault-live keeps in Live/ go into the book through Import', async () => {
  const browser = await h.launch();
  const { file, remove } = scratchFolder('lapvault-live-');
  try {
    const page = await withFixtureBook(browser);
    // A session as lapvault-live writes it: the valid lap counts, the faster invalid one not.
    const live = file('2027-01-03 18.00.00 F1 25 Monza Qualifying.csv',
      'Game,Track,Session,Driver,Book driver,Lap,Time,Valid\r\n' +
      'F1 25,Monza,Qualifying,Player,Jo Smithers,2,1:20.400,yes\r\n' +
      'F1 25,Monza,Qualifying,Player,Jo Smithers,3,1:19.900,no\r\n');
    const taken = await answerResultsChoice(page, [live], async () => {
      await page.click('#import-yes');
    });
    assert.match(taken.asked, /Jo Smithers, Monza, Qualifying: 1m21\.826s -> 1m20\.400s/);
    assert.match(taken.status, /go into the book when Lapvault starts again/);
    await h.restart(page);
    assert.equal((await driverLines(page, 'JoSmit.crr'))[3].slice(8, 16), '   80400');
  } finally {
    await browser.close();
    remove();
  }
});

test('once loaded, the site starts the program again without a network', async () => {
  const own = await h.startSite();
  const browser = await h.launch();
  try {
    const page = await h.openStarted(own, browser);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => {
      const names = (await caches.keys()).filter((name) => name.startsWith('lapvault-'));
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 16;
    }, null, { timeout: 10000 });
    own.server.close();
    own.server.closeAllConnections();
    await h.restart(page);
    await page.keyboard.press('Enter');  // the start-up notice of an empty book
    await h.moveTo(page, kRest.x, kRest.y);
    const result = await h.compareWithPng(page, path.join(h.kRoot, 'docs/desktop.png'), kRest, 500);
    // The empty book's desktop differs from the screenshot's only in the status bar.
    assert.ok(result.first === null || result.first.y >= 460, JSON.stringify(result.first));
  } finally {
    await browser.close();
    own.server.close();
  }
});

test('the program starts only while its tab is seen, and measures the speed as on the desktop',
     async () => {
  const browser = await h.launch();
  try {
    const page = await withFixtureBook(browser);
    await h.hideTabsUntilShown(browser);
    await page.reload();
    await h.statusSays(page, /starts when this tab is shown/);
    await page.waitForTimeout(1500);
    assert.equal(await page.evaluate(() => performance.getEntriesByName('lapvault-start').length), 0);
    await page.evaluate(() => window.showTab());
    await h.started(page);
    assert.doesNotMatch(await page.textContent('#status'), /starts when/);
    await h.moveTo(page, kRest.x, kRest.y);
    await page.keyboard.press('i');
    // The status screen as the headless program shows it, SysConst 1.010 on its virtual
    // clock; on the page's real clock its hundredths may differ (1.000 to 1.090).
    const hundredths = { x: 228, y: 115, w: 8, h: 8 };
    const result = await h.compareWithPng(page, path.join(h.kRoot, 'docs/status.png'), kRest, 5000,
                                          [hundredths]);
    assert.equal(result.differing, 0, JSON.stringify(result.first));
  } finally {
    await browser.close();
  }
});

test('a save the browser refuses to store is a failed save, and the book keeps the old file',
     async () => {
  const browser = await h.launch();
  try {
    const page = await withFixtureBook(browser);
    const before = (await h.bookFiles(page))['JoSmit.crr'];
    await page.evaluate(() => {
      Module.FS.syncfs = (populate, done) => done(new Error('QuotaExceededError'));
    });
    await typeTimeAndSave(page, '123456');
    await h.statusSays(page, /refused to store the book.*the last save failed/);
    await h.restart(page);
    assert.equal((await h.bookFiles(page))['JoSmit.crr'], before);
  } finally {
    await browser.close();
  }
});

test('the canvas takes the largest whole-number scale that fits, with sharp pixels', async () => {
  const browser = await h.launch();
  try {
    const page = await h.openStarted(site, browser);
    for (const [width, height] of [[700, 600], [1400, 1100], [1300, 1500], [2000, 1100]]) {
      await page.setViewportSize({ width, height });
      await page.waitForTimeout(100);
      const shown = await page.evaluate(() => {
        const stage = document.getElementById('stage').getBoundingClientRect();
        const screen = document.getElementById('screen');
        const box = screen.getBoundingClientRect();
        return { stage: [stage.width, stage.height], box: [box.width, box.height, box.left - stage.left,
                 box.top - stage.top], rendering: getComputedStyle(screen).imageRendering };
      });
      const scale = Math.max(1, Math.floor(Math.min(shown.stage[0] / 640, shown.stage[1] / 480)));
      assert.deepEqual(shown.box.slice(0, 2), [640 * scale, 480 * scale], JSON.stringify(shown));
      // Letterboxed: centred in the room the page leaves it.
      assert.ok(Math.abs(shown.box[2] - (shown.stage[0] - 640 * scale) / 2) <= 1, JSON.stringify(shown));
      assert.ok(Math.abs(shown.box[3] - (shown.stage[1] - 480 * scale) / 2) <= 1, JSON.stringify(shown));
      assert.equal(shown.rendering, 'pixelated');
    }
    // A click lands on the screen pixel under it at any scale: Help's toolbar button.
    await page.keyboard.press('Enter');  // the start-up notice of an empty book
    await h.click(page, 30, 80);
    await h.moveTo(page, kRest.x, kRest.y);
    // The empty book's status bar names no driver; the rest is the screenshot's.
    const statusBar = { x: 0, y: 460, w: 640, h: 20 };
    const help = await h.compareWithPng(page, path.join(h.kRoot, 'docs/help.png'), kRest, 5000,
                                        [statusBar]);
    assert.equal(help.differing, 0, JSON.stringify(help.first));
  } finally {
    await browser.close();
  }
});

test('full screen on the button and on Alt+Enter, which gives the program no key', async () => {
  const browser = await h.launch();
  try {
    const page = await h.openStarted(site, browser);
    const full = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal(await full(), 'stage');
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    // The start-up notice of the empty book still waits for its Enter.
    const notice = await h.compareWithPng(page, path.join(h.kRoot, 'docs/start-up-notice.png'), null);
    assert.equal(notice.differing, 0, JSON.stringify(notice.first));
  } finally {
    await browser.close();
  }
});
