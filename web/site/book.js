// The book in the browser: the folder /lapvault/book of the program's file system, kept in the
// browser's IndexedDB. Before the program starts, the book is read back from IndexedDB, the
// files an import left for it are put in, and the installation files it lacks are copied in
// (as the desktop launcher does). Every file the program replaces is copied to IndexedDB before
// the program reports the save. One tab at a time has the book.
'use strict';

const LapvaultBook = (function () {
  // One store in IndexedDB holds both the book and what an import left for the next start:
  // one database to open at the start, and one to bring up to date after every save.
  const kStore = '/lapvault';
  const kBook = kStore + '/book';
  const kIncoming = kStore + '/incoming';
  const kInstall = '/install';
  const kLockName = 'lapvault-book';
  let FS = null;
  let stored = false;  // the book is kept in IndexedDB (not only in memory)
  let say = () => {};

  function syncfs(populate) {
    return new Promise((resolve) => FS.syncfs(populate, (error) => resolve(error ? error : null)));
  }

  function names(dir) {
    return FS.readdir(dir).filter((name) => name !== '.' && name !== '..' &&
                                            FS.isFile(FS.stat(dir + '/' + name).mode));
  }

  function findName(dir, name) {
    const lower = name.toLowerCase();
    return names(dir).find((entry) => entry.toLowerCase() === lower);
  }

  // The one tab that may have the book holds this lock until it closes.
  function lock() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request(kLockName, { ifAvailable: true }, (held) => {
        resolve(held !== null);
        if (held === null) return undefined;
        return new Promise(() => {});
      }).catch(() => resolve(true));
    });
  }

  async function mount() {
    FS.mkdir(kStore);
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(FS.filesystems.IDBFS, {}, kStore);
      const error = await syncfs(true);
      if (error) throw error;
      stored = true;
    } catch (e) {
      try {
        FS.unmount(kStore);
      } catch (ignored) {
        // not mounted
      }
      stored = false;
    }
    for (const dir of [kBook, kIncoming]) {
      if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
    }
  }

  // Beside the files an import left: for each, the book's file as it was when the user agreed
  // to the import (a fingerprint; null for none), so that a file saved in the book since then
  // is not replaced unasked.
  const kAgreed = '.agreed.json';

  function fingerprint(bytes) {
    let hash = 0x811c9dc5;
    for (const byte of bytes) hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
    return bytes.length + ':' + hash.toString(16);
  }

  function agreements() {
    try {
      return JSON.parse(new TextDecoder().decode(FS.readFile(kIncoming + '/' + kAgreed)));
    } catch (e) {
      return {};
    }
  }

  // Called by an import for each file it leaves: the book's file of that name is as it is now.
  function agreeToReplace(name) {
    const agreed = agreements();
    const existing = findName(kBook, name);
    agreed[name.toLowerCase()] =
      existing === undefined ? null : fingerprint(FS.readFile(kBook + '/' + existing));
    FS.writeFile(kIncoming + '/' + kAgreed, JSON.stringify(agreed));
  }

  // Files an import left: they replace the book's files of the same name in any letter case,
  // unless the book's has been saved since the import and the user now says no. How many
  // files of the import were dealt with, and how many of them went into the book.
  function takeIncoming() {
    const agreed = agreements();
    // The lap times a CSV import left are merged after this, by the import itself.
    const taken = names(kIncoming).filter((name) => name !== LapvaultLapImport.kPending &&
                                                    name !== kAgreed);
    let placed = 0;
    for (const name of taken) {
      const bytes = FS.readFile(kIncoming + '/' + name);
      FS.unlink(kIncoming + '/' + name);
      const existing = findName(kBook, name);
      const now = existing === undefined ? null : fingerprint(FS.readFile(kBook + '/' + existing));
      const then = Object.prototype.hasOwnProperty.call(agreed, name.toLowerCase())
        ? agreed[name.toLowerCase()] : now;
      if (now !== then && !window.confirm((existing || name) + ' has been saved in the book ' +
                                          'since it was imported. Replace it with the ' +
                                          'imported file anyway?')) {
        continue;
      }
      if (existing !== undefined && existing !== name) FS.unlink(kBook + '/' + existing);
      FS.writeFile(kBook + '/' + name, bytes);
      placed++;
    }
    if (FS.analyzePath(kIncoming + '/' + kAgreed).exists) FS.unlink(kIncoming + '/' + kAgreed);
    return { dealt: taken.length, placed };
  }

  // The installation files the book lacks, in any letter case; how many were copied.
  function prepare() {
    let copied = 0;
    for (const name of names(kInstall)) {
      if (findName(kBook, name) !== undefined) continue;
      FS.writeFile(kBook + '/' + name, FS.readFile(kInstall + '/' + name));
      copied++;
    }
    return copied;
  }

  // Asked for at once, while the program itself still loads.
  const locked = lock();
  let mounted = null;

  // Reads the book from IndexedDB while the program's code is still being compiled: the file
  // system is there before the program is (a tab that is then refused only read).
  function begin(module) {
    FS = module.FS;
    mounted = mount();
  }

  async function open(module, sayer) {
    FS = module.FS;
    say = sayer;
    if (mounted === null) mounted = mount();
    if (!(await locked)) {
      say('The book is open in another tab of this browser. Close Lapvault there, then ' +
          'reload this page.', true);
      return false;
    }
    await mounted;
    const { dealt, placed } = takeIncoming();
    const copied = prepare();
    const merged = await LapvaultLapImport.mergeWaiting(FS);
    if (stored) {
      if (merged !== null) say(merged.text, merged.problem);
      else say(placed > 0 ? 'The imported files are in the book.' : 'The book is kept in this browser.');
      // The program need not wait for this store: until it is done, IndexedDB holds the book
      // and the import as they were, and the next start would do the same again.
      if (dealt + copied > 0 || merged !== null) {
        syncfs(false).then((error) => {
          if (error) say('The browser refused to store the book (' + error + '); changes may be lost.', true);
        });
      }
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    } else {
      say('This browser keeps no data for this page (IndexedDB is unavailable): the book is ' +
          'in memory only and is gone when the page closes. Export it before you leave.', true);
    }
    FS.chdir(kBook);
    return true;
  }

  // After every replace: 0 once IndexedDB holds the book, 1 when it could not be stored.
  async function sync() {
    if (!stored) return 0;
    const error = await syncfs(false);
    if (!error) return 0;
    say('The browser refused to store the book (its storage may be full): the last save ' +
        'failed.', true);
    return 1;
  }

  function offer(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function download(name) {
    const found = findName(kBook, name);
    if (found === undefined) return;
    offer(new Blob([FS.readFile(kBook + '/' + found)]), found);
  }

  return { begin, open, sync, agreeToReplace, download, offer, names, findName, kBook, kIncoming, kInstall,
           syncIncoming: () => (stored ? syncfs(false) : Promise.resolve(null)),
           fs: () => FS };
})();
