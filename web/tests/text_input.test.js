// Text that does not come one key press a character: a phone keyboard's compositions, a paste,
// dictation; and the keys of a tab that has no book.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers.js');

let site;
test.before(async () => {
  site = await h.startSite();
});
test.after(() => site.server.close());

// Opens Add New Driver on a fresh book (past its start-up notice).
async function addNewDriver(page) {
  await page.keyboard.press('Enter');
  await page.waitForTimeout(300);
  await page.keyboard.press('n');
  await h.readerSays(page, /^Add new driver$/);
}

test('a composed word goes in once, the box empties, and a paste or dictation goes in whole',
     async () => {
  const browser = await h.launch();
  try {
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const page = await h.openStarted(site, browser);
    const cdp = await browser.context.newCDPSession(page);
    await addNewDriver(page);
    // First name, from the key bar's box as a phone's keyboard composes it: every step of the
    // word, then the word committed.
    await h.click(page, 200, 53);
    await page.waitForTimeout(300);
    await page.focus('#typing');
    for (const step of ['B', 'Br', 'Bra', 'Bran']) {
      await cdp.send('Input.imeSetComposition', { text: step, selectionStart: step.length,
                                                  selectionEnd: step.length });
    }
    await cdp.send('Input.insertText', { text: 'Bran' });
    await page.waitForTimeout(100);
    assert.equal(await page.inputValue('#typing'), '');
    await page.keyboard.press('Enter');
    await h.readerSays(page, /^Bran    \.crr$/);
    // Last name: Ctrl+V on the stage, with the clipboard holding more than the keyboard buffer.
    await h.click(page, 200, 73);
    await page.waitForTimeout(300);
    await page.evaluate(() => navigator.clipboard.writeText('Smithersonnes\n'));
    await page.keyboard.press('Control+V');
    await h.readerSays(page, /^BranSmit\.crr$/);
    // Team: 25 characters dictated at once (text with no key), which fill the field and end it.
    await h.click(page, 200, 93);
    await page.waitForTimeout(300);
    await cdp.send('Input.insertText', { text: 'Scuderia Lungo Rettilineo' });
    await page.waitForTimeout(4000);
    await page.keyboard.press('a');
    await page.waitForTimeout(1500);
    const lines = await h.driverLines(page, 'BranSmit.crr');
    assert.deepEqual(lines.slice(0, 3).map((line) => line.trimEnd()),
                     ['Bran', 'Smithersonnes', 'Scuderia Lungo Rettilineo']);
    assert.equal(await page.evaluate(() => document.getElementById('entry').textContent), '');
  } finally {
    await browser.close();
  }
});

// A caret blinking in the stage's editable element repaints the waiting page twice a second: it
// leaves a few seconds after the last input, also when the browser put it back by itself (as
// when the window gets the focus again), and a key brings it back before the key is handled.
test('the caret leaves the waiting stage however it came, and a key brings it back', async () => {
  const browser = await h.launch();
  try {
    const page = await h.openStarted(site, browser);
    const caret = () => page.evaluate(() => {
      const selection = window.getSelection();
      return document.activeElement.id === 'entry' && selection.rangeCount > 0 &&
        document.getElementById('entry').contains(selection.anchorNode);
    });
    await page.waitForTimeout(3500);
    assert.equal(await caret(), false);
    await page.evaluate(() => window.getSelection().collapse(document.getElementById('entry'), 0));
    await page.waitForTimeout(500);
    assert.equal(await caret(), true);
    await page.waitForTimeout(3000);
    assert.equal(await caret(), false);
    await page.keyboard.press('Shift');
    assert.equal(await caret(), true);
  } finally {
    await browser.close();
  }
});
