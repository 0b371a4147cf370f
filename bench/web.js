// The figures of the page, in headless Chromium (see bench/web for how to run it):
//   size     every file of build/web/site compressed with gzip -9, as a static host sends it;
//   start    from the start of the page load to the first frame of the desktop, less the
//            program's start-up speed measurement (the time from the program's start to the
//            opening of its display), median of 5 loads in fresh profiles;
//   idle     the tab's processor use while the program waits, from the Chrome DevTools
//            Protocol's Performance.getMetrics: TaskDuration over SECONDS of waiting, in the
//            command loop and in a time entry of Modify Driver Times (a book of one driver).
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require('../web/tests/helpers.js');

const kSeconds = Number(process.argv[2] || 10);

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

async function busyShare(page, session) {
  const taskTime = async () => (await session.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const before = await taskTime();
  await page.waitForTimeout(kSeconds * 1000);
  return (await taskTime() - before) / kSeconds;
}

async function idle(site) {
  const browser = await h.launch();
  try {
    const page = await h.openSite(site, browser);
    await h.started(page);
    page.on('dialog', (dialog) => dialog.accept());
    await h.importFiles(page, [path.join(h.kFixtureBook, 'JoSmit.crr')]);
    await page.reload();
    await h.started(page);
    const session = await browser.context.newCDPSession(page);
    await session.send('Performance.enable');
    await h.moveTo(page, 600, 2);
    await page.waitForTimeout(1000);
    const loop = await busyShare(page, session);
    await page.keyboard.press('m');
    await page.waitForTimeout(500);
    await h.click(page, 400, 110);
    await page.waitForTimeout(500);
    const entry = await busyShare(page, session);
    return { loop, entry };
  } finally {
    await browser.close();
  }
}

(async () => {
  const site = await h.startSite();
  try {
    const size = siteSize(h.kSite);
    const starts = [];
    for (let i = 0; i < 5; i++) starts.push(await startTime(site));
    starts.sort((a, b) => a - b);
    const { loop, entry } = await idle(site);
    const percent = (share) => (share * 100).toFixed(2) + '% of one core';
    const met = (ok) => (ok ? 'met' : 'NOT met');
    console.log('| What | Measured | Goal |');
    console.log('|---|---|---|');
    console.log('| Site size as transferred (gzip -9; ' + (size.raw / 1024).toFixed(0) +
                ' KB unpacked) | ' + (size.packed / 1024).toFixed(0) + ' KB | under 600 KB: ' +
                met(size.packed < 600 * 1024) + ' |');
    console.log('| Page load to the first frame of the desktop, less the calibration (median of 5) | ' +
                starts[2].toFixed(0) + ' ms | under 300 ms: ' + met(starts[2] < 300) + ' |');
    console.log('| Tab processor use waiting in the command loop (' + kSeconds + ' s) | ' +
                percent(loop) + ' | under 2%: ' + met(loop < 0.02) + ' |');
    console.log('| Tab processor use waiting in a time entry (' + kSeconds + ' s) | ' +
                percent(entry) + ' | under 2%: ' + met(entry < 0.02) + ' |');
  } finally {
    site.server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
