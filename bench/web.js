// The figures of the page, in headless Chromium (see bench/web for how to run it):
//   size     every file of build/web/site compressed with gzip -9, as a static host sends it;
//            and of them the files the page fetched before its first frame (the document and
//            what the browser's resource timing lists by then);
//   start    from the start of the page load to the first frame of the desktop, less the
//            program's start-up speed measurement (the time from the program's start to the
//            opening of its display), median of 5 loads in fresh profiles;
//   idle     the processor use of the whole browser (its browser, renderer, GPU and utility
//            processes, the audio service among them: the run time of all their threads in
//            /proc/PID/task/*/schedstat) over SECONDS while the program waits: in the command
//            loop (from 1 s after the last input, and again over the next SECONDS, when the
//            caret of the page's editable element has gone), in a time entry of Modify Driver
//            Times (a book of one driver) and in the command loop again 10 s after a bell (the
//            seventh digit of a time rings it), with
//            the share of the browser's audio service, which a running audio context keeps
//            busy. Over the same interval a second browser shows a bare page that draws a canvas
//            once and nothing more (bench/reference/bare_page.html), the least such a page
//            costs, and the figures are given beside it, with the machine's load average.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const h = require('../web/tests/helpers.js');
const { serve } = require('../web/serve.js');

const kSeconds = Number(process.argv[2] || 10);

// The processes of a browser started on profile: the one whose command line names the profile,
// and every process below it.
function browserProcesses(profile) {
  const parents = new Map();
  let root = null;
  for (const name of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + name + '/stat', 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      const command = fs.readFileSync('/proc/' + name + '/cmdline', 'utf8');
      if (command.includes('--user-data-dir=' + profile) && !command.includes('--type=')) {
        root = Number(name);
      }
    } catch (e) {
      // a process that ended meanwhile
    }
  }
  const tree = new Set(root === null ? [] : [root]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (!tree.has(pid) && tree.has(parent)) {
        tree.add(pid);
        grown = true;
      }
    }
  }
  return tree;
}

// Nanoseconds of processor time of each process so far, all its threads.
function runTimes(pids) {
  const times = new Map();
  for (const pid of pids) {
    try {
      let ns = 0;
      for (const task of fs.readdirSync('/proc/' + pid + '/task')) {
        const schedstat = fs.readFileSync('/proc/' + pid + '/task/' + task + '/schedstat', 'utf8');
        ns += Number(schedstat.split(' ')[0]);
      }
      times.set(pid, ns);
    } catch (e) {
      // ended meanwhile
    }
  }
  return times;
}

function isAudioService(pid) {
  try {
    return fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8').includes('audio.mojom.AudioService');
  } catch (e) {
    return false;
  }
}

// The shares of one core that each browser used over the same kSeconds; audio holds the share
// of the first browser's audio service alone.
async function sideBySide(page, browsers) {
  const before = browsers.map((b) => runTimes(browserProcesses(b.profile)));
  const t0 = process.hrtime.bigint();
  await page.waitForTimeout(kSeconds * 1000);
  const after = browsers.map((b) => runTimes(browserProcesses(b.profile)));
  const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
  const shares = browsers.map((b, i) => {
    let ns = 0;
    for (const [pid, end] of after[i]) ns += end - (before[i].get(pid) || 0);
    return ns / 1e9 / seconds;
  });
  let audio = 0;
  for (const [pid, end] of after[0]) {
    if (isAudioService(pid)) audio += (end - (before[0].get(pid) || 0)) / 1e9 / seconds;
  }
  shares.audio = audio;
  return shares;
}

function siteSize(dir) {
  let raw = 0, packed = 0;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      const inner = siteSize(file);
      raw += inner.raw;
      packed += inner.packed;
      continue;
    }
    const bytes = fs.readFileSync(file);
    raw += bytes.length;
    packed += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, packed };
}

// The files of the site that a first visit fetched before the first frame, and their size
// compressed with gzip -9.
async function firstFrameSize(site) {
  const browser = await h.launch();
  try {
    const page = await h.openSite(site, browser);
    await h.started(page);
    const names = await page.evaluate(() => {
      const frame = performance.getEntriesByName('lapvault-first-frame')[0].startTime;
      return ['index.html'].concat(performance.getEntriesByType('resource')
        .filter((entry) => entry.responseEnd <= frame && entry.name.startsWith(location.origin))
        .map((entry) => new URL(entry.name).pathname.slice(1)));
    });
    const files = [...new Set(names)].filter((name) => fs.existsSync(path.join(h.kSite, name)));
    let packed = 0;
    for (const name of files) {
      packed += zlib.gzipSync(fs.readFileSync(path.join(h.kSite, name)), { level: 9 }).length;
    }
    return { files, packed };
  } finally {
    await browser.close();
  }
}

async function startTime(site) {
  const browser = await h.launch();
  try {
    const page = await h.openSite(site, browser);
    await h.started(page);
    return await page.evaluate(() => {
      const mark = (name) => performance.getEntriesByName(name)[0].startTime;
      return mark('lapvault-first-frame') - (mark('lapvault-display-open') - mark('lapvault-start'));
    });
  } finally {
    await browser.close();
  }
}

async function idle(site, bareSite) {
  const browser = await h.launch();
  const bare = await h.launch();
  try {
    const barePage = await bare.context.newPage();
    await barePage.goto(bareSite.url + 'bare_page.html');
    const page = await h.openSite(site, browser);
    await h.started(page);
    page.on('dialog', (dialog) => dialog.accept());
    await h.importFiles(page, [path.join(h.kFixtureBook, 'JoSmit.crr')]);
    await page.reload();
    await h.started(page);
    await h.moveTo(page, 600, 2);
    await page.waitForTimeout(1000);
    const loop = await sideBySide(page, [browser, bare]);
    // The same wait, from 11 s after the last input: the caret gone, the browser settled.
    const later = await sideBySide(page, [browser, bare]);
    await page.keyboard.press('m');
    await page.waitForTimeout(500);
    await h.click(page, 400, 110);
    await page.waitForTimeout(500);
    const entry = await sideBySide(page, [browser, bare]);
    // Seven digits fill the time and end the field with a bell; the screen closes unsaved.
    await page.keyboard.type('1234567', { delay: 150 });
    await page.waitForTimeout(1000);
    await h.click(page, 550, 435);
    await h.moveTo(page, 600, 2);
    // Both browsers are busy by themselves for some seconds about half a minute after their
    // start, a time this step would fall into.
    await page.waitForTimeout(10000);
    const bell = await sideBySide(page, [browser, bare]);
    return { loop, later, entry, bell };
  } finally {
    await browser.close();
    await bare.close();
  }
}

(async () => {
  const site = await h.startSite();
  const bareSite = await serve(path.join(__dirname, 'reference'), 0);
  bareSite.url = 'http://127.0.0.1:' + bareSite.address().port + '/';
  try {
    const size = siteSize(h.kSite);
    const first = await firstFrameSize(site);
    const starts = [];
    for (let i = 0; i < 5; i++) starts.push(await startTime(site));
    starts.sort((a, b) => a - b);
    const { loop, later, entry, bell } = await idle(site, bareSite);
    const load = os.loadavg()[0].toFixed(1);
    const percent = (share) => (share * 100).toFixed(2) + '%';
    const beside = ([own, bare]) => percent(own) + ' of one core (bare page ' + percent(bare) +
      ', ' + (own / bare).toFixed(2) + 'x; load ' + load + ')';
    const met = (ok) => (ok ? 'met' : 'NOT met');
    console.log('| What | Measured | Goal |');
    console.log('|---|---|---|');
    console.log('| Site size as transferred (gzip -9; ' + (size.raw / 1024).toFixed(0) +
                ' KB unpacked) | ' + (size.packed / 1024).toFixed(0) + ' KB | under 600 KB: ' +
                met(size.packed < 600 * 1024) + ' |');
    console.log('| Fetched before the first frame (gzip -9; ' + first.files.join(', ') + ') | ' +
                (first.packed / 1024).toFixed(0) + ' KB | at most 300 KB: ' +
                met(first.packed <= 300 * 1024) + ' |');
    console.log('| Page load to the first frame of the desktop, less the calibration (median of 5) | ' +
                starts[2].toFixed(0) + ' ms | under 300 ms: ' + met(starts[2] < 300) + ' |');
    console.log('| Browser processor use waiting in the command loop (' + kSeconds + ' s) | ' +
                beside(loop) + ' | within 1.5x the bare page: ' + met(loop[0] <= 1.5 * loop[1]) + ' |');
    console.log('| The same, the next ' + kSeconds + ' s | ' + beside(later) +
                ' | within 1.5x the bare page: ' + met(later[0] <= 1.5 * later[1]) + ' |');
    console.log('| Browser processor use waiting in a time entry (' + kSeconds + ' s) | ' +
                beside(entry) + ' | none set |');
    console.log('| Browser processor use waiting in the command loop after a bell (' + kSeconds +
                ' s, from 10 s after it) | ' + beside(bell) + ', of it the audio service ' +
                percent(bell.audio) + ' | no lasting cost: the audio service idle (under 0.05%) ' +
                'and the whole no more than before the bell: ' +
                met(bell.audio < 0.0005 && bell[0] <= loop[0]) + ' |');
  } finally {
    site.server.close();
    bareSite.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
