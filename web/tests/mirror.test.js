// The screen for a screen reader and the keyboard alone: the page's mirror of each screen, read
// from Chromium's accessibility tree, and the whole work done through it without a mouse.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers.js');

let site;
test.before(async () => {
  site = await h.startSite();
});
test.after(() => site.server.close());

// The mirror as the accessibility tree has it: role and name of each node that is neither
// ignored nor plain text, with [selected] on a selected option.
async function accessible(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  return nodes.filter((node) => !node.ignored && node.role &&
                      !['generic', 'StaticText', 'InlineTextBox', 'none'].includes(node.role.value))
    .map((node) => node.role.value + ': ' + (node.name ? node.name.value : '') +
         ((node.properties || []).some((p) => p.name === 'selected' && p.value.value)
           ? ' [selected]' : ''));
}

// Waits until the tree holds every one of the lines wanted.
async function treeHolds(page, cdp, wanted) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const tree = await accessible(cdp);
    const missing = wanted.filter((line) => !tree.includes(line));
    if (missing.length === 0) return tree;
    if (Date.now() > deadline) assert.fail('missing ' + JSON.stringify(missing) + ' in ' + JSON.stringify(tree));
    await page.waitForTimeout(200);
  }
}

const announced = (page) => page.evaluate(() => Array.from(
  document.getElementById('announce').children, (node) => node.textContent));

test('every screen is mirrored for a screen reader, and the keyboard alone does the work through ' +
     'the mirror', async () => {
  const browser = await h.launch();
  try {
    const page = await h.withFixtureBook(site, browser);
    const cdp = await browser.context.newCDPSession(page);
    await treeHolds(page, cdp, ['heading: Lapvault', 'toolbar: Commands', 'button: Help (h)',
                                'button: Select Driver (d)', 'button: Exit (e)']);
    // Tab from the stage into the mirror's toolbar; the arrow keys move along it, Enter acts.
    await page.focus('#entry');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Help (h)');
    for (let i = 0; i < 6; i++) await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Select Driver (d)');
    await page.keyboard.press('Enter');
    // Select Driver: a list box with the selected driver marked; Enter on another selects it.
    await treeHolds(page, cdp, ['listbox: Select Driver', 'option: Jo Smithers Redline Racing [selected]',
                                'option: Lena Vogt Apex Motorsport']);
    await page.focus('#mirror [aria-selected="true"]');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await h.readerSays(page, /^Selected driver: Lena Vogt$/);
    // Modify Driver Times: a table of circuit by kind of time, whose cell edits its time.
    await page.focus('#mirror button >> text="Modify Driver Times (m)"');
    await page.keyboard.press('Space');
    await treeHolds(page, cdp, ['table: Modify Driver Times', 'columnheader: Qualifying',
                                'rowheader: Silverstone', 'button: Save and close']);
    await page.focus('#mirror button[aria-label^="Qualifying, Silverstone:"]');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(400);
    await page.keyboard.type('123456');
    await page.keyboard.press('Enter');
    // The entry is said whole once it ends, and the focus is back on its cell.
    for (const deadline = Date.now() + 10000; !(await announced(page)).includes(
      'Qualifying, Silverstone: 123456');) {
      assert.ok(Date.now() < deadline, JSON.stringify(await announced(page)));
      await page.waitForTimeout(200);
    }
    assert.match(await page.evaluate(() => document.activeElement.getAttribute('aria-label')),
                 /^Qualifying, Silverstone: 1m23\.456s$/);
    await page.focus('#mirror button >> text="Save and close"');
    await page.keyboard.press('Enter');
    await treeHolds(page, cdp, ['heading: Lapvault']);
    assert.equal((await h.driverLines(page, 'LenaVogt.crr'))[5].slice(8, 16), '   83456');
    // Best Times and its Overall page: tables to read.
    await page.keyboard.press('b');
    await treeHolds(page, cdp, ['table: Best Times', 'columnheader: Time', 'rowheader: 1 Marco Bellini',
                                'button: Overall']);
    await page.focus('#mirror button >> text="Overall"');
    await page.keyboard.press('Enter');
    await treeHolds(page, cdp, ['table: Qualifying Records', 'columnheader: Records']);
    // The end is said.
    await page.keyboard.press('Escape');
    await treeHolds(page, cdp, ['heading: Lapvault']);
    await page.keyboard.press('x');
    await page.waitForSelector('#ended:not([hidden])');
    assert.ok((await announced(page)).includes('Lapvault has ended'));
  } finally {
    await browser.close();
  }
});
