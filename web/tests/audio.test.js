// The page's sound costs nothing between bells: its audio context runs only while a bell sounds.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers.js');

let site;
test.before(async () => {
  site = await h.startSite();
});
test.after(() => site.server.close());

test('the audio is suspended until a bell, runs while it sounds and is suspended after it',
     async () => {
  const browser = await h.launch();
  try {
    await browser.context.addInitScript(() => {
      // Every state the page's audio context goes through, and when.
      window.audioStates = [];
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          window.audioContext = this;
          this.addEventListener('statechange', () =>
            window.audioStates.push({ state: this.state, at: performance.now() }));
        }
      };
      window.bellsStarted = [];
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function () {
        window.bellsStarted.push(performance.now());
        return start.apply(this, arguments);
      };
    });
    // The tab stays hidden until the test shows it, so that the page can be touched (which
    // lets it sound) before the program starts and rings the start-up notice's two bells.
    await h.hideTabsUntilShown(browser);
    const page = await h.openSite(site, browser);
    await h.statusSays(page, /starts when this tab is shown/);
    await page.click('#name');
    // Made at the touch, and suspended at once: nothing sounds yet.
    await page.waitForFunction(() => window.audioContext && window.audioContext.state === 'suspended');
    await page.evaluate(() => window.showTab());
    await h.started(page);
    await page.waitForFunction(() => window.bellsStarted.length === 2);
    // The two bells of 200 ms each, then suspended again and for good.
    await page.waitForFunction(() => window.audioContext.state === 'suspended', null,
                               { timeout: 5000 });
    await page.waitForTimeout(1000);
    const { states, bells, now } = await page.evaluate(() => ({
      states: window.audioStates, bells: window.bellsStarted, now: window.audioContext.state }));
    assert.equal(now, 'suspended');
    const running = states.filter((s) => s.state === 'running');
    assert.ok(running.some((s) => s.at >= bells[0] - 50), JSON.stringify({ states, bells }));
    assert.equal(states[states.length - 1].state, 'suspended', JSON.stringify(states));
    // Suspended once the second bell has finished, not before.
    assert.ok(states[states.length - 1].at >= bells[0] + 350, JSON.stringify({ states, bells }));
  } finally {
    await browser.close();
  }
});
