// Starting Debian's chromium headless through playwright-core, on a profile of its own.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

function chromiumOnPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
    } catch (e) {
      // not this one
    }
  }
  throw new Error('chromium is not on PATH (Debian package chromium)');
}

// A browser with a fresh profile, removed again by close(). options (a viewport, a device
// scale, a touch screen) go to the context; the profile goes into parent when given.
async function launch(options = {}, parent = null) {
  // Profiles go where LAPVAULT_PROFILES says (the build folder, under scripts/test).
  parent = parent || process.env.LAPVAULT_PROFILES || os.tmpdir();
  fs.mkdirSync(parent, { recursive: true });
  const profile = fs.mkdtempSync(path.join(parent, 'lapvault-profile-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox refuses to run as root; only then is it left out.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: true,
    args,
    acceptDownloads: true,
    viewport: { width: 1000, height: 800 },
    ...options,
  });
  return {
    context,
    profile,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

module.exports = { launch, chromiumOnPath };
