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
  // In kIncoming, what a lap-time import left for the next start: the CSV file, and the
  // results files in a folder of their own (the book's import takes only files).
  const kPendingCsv = 'lap-times.csv';
  const kPendingResults = 'results-files';
  const kInstall = '/install';
  const kLockName = 'lapvault-book';
  let FS = null;
  let stored = false;  // the book is kept in IndexedDB (not only in memory)
  let say = () => {};

  function syncfs(populate) {
    return new Promise((resolve) => FS.syncfs(populate, (error) => resolve(error ? error : null)));
  }

  // A store of the book ends within this time, stored or failed.
  const kStoreTimeoutMs = 10000;

  // One transaction on the book's store: resolves with null once it has completed, or with the
  // error once it has failed, been aborted by the browser (a full store aborts it with no
  // error event before) or run out of time (then it is aborted here).
  function transact(db, mode, work) {
    return new Promise((resolve) => {
      let transaction;
      try {
        transaction = db.transaction([IDBFS().DB_STORE_NAME], mode);
      } catch (error) {
        forget(db);
        resolve(error);
        return;
      }
      let ended = false;
      let cause = null;  // the first error of a step, which aborts the transaction
      const end = (error) => {
        if (ended) return;
        ended = true;
        clearTimeout(timer);
        if (cause || error) forget(db);
        resolve(cause || error);
      };
      const timer = setTimeout(() => {
        try {
          transaction.abort();
        } catch (ignored) {
          // ended meanwhile
        }
        end(new DOMException('the browser did not store the book in time', 'TimeoutError'));
      }, kStoreTimeoutMs);
      transaction.oncomplete = () => end(null);
      transaction.onabort = () => end(transaction.error ||
                                      new DOMException('the store was aborted', 'AbortError'));
      transaction.onerror = (event) => event.preventDefault();  // the abort follows
      try {
        work(transaction.objectStore(IDBFS().DB_STORE_NAME), (error) => {
          if (!error || ended || cause) return;
          cause = error;
          transaction.abort();
        });
      } catch (error) {
        cause = cause || error;
        try {
          transaction.abort();
        } catch (ignored) {
          // aborted already
        }
      }
    });
  }

  const IDBFS = () => FS.filesystems.IDBFS;

  // A connection the browser has closed (as Chromium does after a full store aborted a
  // transaction) refuses every transaction from then on: it is let go, and the next store
  // opens the database again.
  function forget(db) {
    const dbs = IDBFS().dbs;
    for (const name of Object.keys(dbs)) if (dbs[name] === db) delete dbs[name];
    try {
      db.close();
    } catch (ignored) {
      // closed already
    }
  }


  // The one step of FS.syncfs that touches IndexedDB, in place of the runtime's own (which
  // the program's flush of a file runs too, under ASYNCIFY): the files
  // that differ are stored (or read back) in one transaction, which ends one way or the other.
  // When storing fails, the book in memory is put back as IndexedDB still has it, so that what
  // the program reads is what is kept, and a save either is stored whole or fails.
  function reconcile(src, dst, callback) {
    const differs = (key) => !dst.entries[key] ||
      src.entries[key].timestamp.getTime() !== dst.entries[key].timestamp.getTime();
    const create = Object.keys(src.entries).filter(differs).sort();
    const remove = Object.keys(dst.entries).filter((key) => !src.entries[key]).sort().reverse();
    if (create.length + remove.length === 0) {
      if (kept.size === 0) keepStored(src.entries);
      callback(null);
      return;
    }
    const remote = src.type === 'remote' ? src : dst;
    transact(remote.db, 'readwrite', (store, failed) => {
      for (const path of create) {
        if (dst.type === 'local') {
          IDBFS().loadRemoteEntry(store, path, (error, entry) => {
            if (error) failed(error);
            else IDBFS().storeLocalEntry(path, entry, failed);
          });
        } else {
          IDBFS().loadLocalEntry(path, (error, entry) => {
            if (error) failed(error);
            else IDBFS().storeRemoteEntry(store, path, entry, failed);
          });
        }
      }
      for (const path of remove) {
        if (dst.type === 'local') IDBFS().removeLocalEntry(path, failed);
        else IDBFS().removeRemoteEntry(store, path, failed);
      }
    }).then((error) => {
      if (!error) keepStored(src.entries);
      if (error && dst.type === 'remote') {
        if (putBack(create, remove)) {
          sayRefusedStore(error, 'the last save failed, and the book keeps the file as it was');
        } else {
          sayRefusedStore(error, 'the last save failed, and this tab could not read the book ' +
                          'back as it is kept: reload the page before you go on');
        }
      }
      callback(error);
    });
  }

  // The book's files as IndexedDB holds them, as last stored or read back: what a failed store
  // puts back, with no need of the database (a disk with no room refuses even to open it).
  const kept = new Map();
  function keepStored(entries) {
    kept.clear();
    for (const path of Object.keys(entries)) {
      IDBFS().loadLocalEntry(path, (error, entry) => {
        if (!error) kept.set(path, { ...entry, contents: entry.contents && entry.contents.slice() });
      });
    }
  }

  // After a failed store: the files it was to store or remove, as IndexedDB has them. False
  // when they could not all be put back.
  function putBack(create, remove) {
    const paths = create.concat(remove).sort();
    let whole = true;
    for (const path of paths.slice().reverse()) {
      if (kept.has(path)) continue;
      try {
        if (FS.analyzePath(path).exists && FS.isFile(FS.stat(path).mode)) FS.unlink(path);
      } catch (error) {
        whole = false;
      }
    }
    for (const path of paths) {
      const copy = kept.get(path);
      if (!copy) continue;
      IDBFS().storeLocalEntry(path, { ...copy, contents: copy.contents && copy.contents.slice() },
                              (error) => { if (error) whole = false; });
    }
    return whole;
  }

  function names(dir) {
    return FS.readdir(dir).filter((name) => name !== '.' && name !== '..' &&
                                            FS.isFile(FS.stat(dir + '/' + name).mode));
  }

  function findName(dir, name) {
    const lower = name.toLowerCase();
    return names(dir).find((entry) => entry.toLowerCase() === lower);
  }

  // The one tab that may have the book holds this lock until it closes. A tab that is refused
  // waits in line for it: when the other tab closes, this one gets the book.
  let held = false;
  // A waiting tab stops waiting when a new version starts in the tab that has the book: the
  // book goes to that tab's new version, and this one starts the new version too.
  const waiting = window.AbortController ? new AbortController() : null;
  function withdraw() {
    if (!held && waiting) waiting.abort();
  }
  function lock(refused) {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      const keep = (lease) => {
        if (lease === null) return undefined;
        held = true;
        resolve(true);
        return new Promise(() => {});
      };
      navigator.locks.request(kLockName, { ifAvailable: true }, (lease) => {
        if (lease !== null) return keep(lease);
        refused();
        navigator.locks.request(kLockName, waiting ? { signal: waiting.signal } : {}, keep)
          .catch(() => {});
        return undefined;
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
    const taken = names(kIncoming).filter((name) => name !== kPendingCsv &&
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

  const kRefused = 'The book is open in another tab of this browser. Close Lapvault there: ' +
                  'this tab then takes the book.';
  let refused = false;
  // Asked for at once, while the program itself still loads. A refused tab reads nothing of
  // the book until it has the lock, so it can never write back an old copy.
  const locked = lock(() => {
    refused = true;
    say(kRefused, true);
  });
  let mounted = null;
  let opened = false;

  function mountOnce() {
    if (mounted === null) mounted = locked.then(mount);
    return mounted;
  }

  // Reads the book from IndexedDB while the program's code is still being compiled: the file
  // system is there before the program is.
  function begin(module) {
    FS = module.FS;
    takeStores();
    // The database is opened meanwhile (which reads none of the book), so that the wait for
    // the lock and the opening overlap.
    try {
      if (window.indexedDB) IDBFS().getDB(kStore, () => {});
    } catch (ignored) {
      // the mount says so
    }
    mountOnce();
  }

  // The runtime's stores of the book go through this file's: reconcile above, and, once the
  // page is going, a store at once (the program's flush of a file and its save both store).
  function takeStores() {
    const idbfs = IDBFS();
    if (idbfs.reconcile === reconcile) return;
    idbfs.reconcile = reconcile;
    // The runtime's opening of the database loses the error of an open that fails (as one on
    // a full disk does) and goes on without a database: here the failure is the error.
    const getDB = idbfs.getDB;
    idbfs.getDB = (name, callback) => {
      if (idbfs.dbs[name]) {
        callback(null, idbfs.dbs[name]);
        return;
      }
      getDB(name, (error, db) => {
        if (db) db.addEventListener('close', () => forget(db));
        if (db) callback(null, db);
        else callback(error || new DOMException('the browser could not open its storage for ' +
                                                'this page', 'UnknownError'));
      });
    };
    // A connection that closed between two stores is found out by the first read of the next:
    // that read is made once more on a new connection.
    const getRemoteSet = idbfs.getRemoteSet;
    idbfs.getRemoteSet = (mount, callback) => getRemoteSet(mount, (error, set) => {
      if (!error || error.name !== 'InvalidStateError' || !idbfs.dbs[mount.mountpoint]) {
        callback(error, set);
        return;
      }
      forget(idbfs.dbs[mount.mountpoint]);
      getRemoteSet(mount, callback);
    });
    const syncfs = idbfs.syncfs;
    idbfs.syncfs = (mount, populate, callback) => {
      if (!gone || populate) {
        syncfs(mount, populate, callback);
        return;
      }
      storeNow();
      callback(null);
    };
  }

  // The import's scripts (lap_import.js, telemetry.js; they fetch the import's module) come
  // when an import is used or waits for the start: never before the first frame.
  const scripts = new Map();
  function script(src) {
    if (!scripts.has(src)) {
      scripts.set(src, new Promise((resolve, reject) => {
        const element = document.createElement('script');
        element.src = src;
        element.onload = resolve;
        element.onerror = () => {
          scripts.delete(src);
          element.remove();
          reject(new Error('the import could not be loaded (' + src + ')'));
        };
        document.head.append(element);
      }));
    }
    return scripts.get(src);
  }
  async function importer() {
    await script('telemetry.js');
    await script('lap_import.js');
    return LapvaultLapImport;
  }
  function importWaits() {
    const results = kIncoming + '/' + kPendingResults;
    return names(kIncoming).includes(kPendingCsv) ||
      (FS.analyzePath(results).exists && FS.readdir(results).length > 2);
  }
  async function waitingMerged() {
    let lapImport;
    try {
      lapImport = await importer();
    } catch (error) {
      return { text: 'The lap times waiting for the book could not be imported: ' +
               error.message + '. They wait for the next start.', problem: true };
    }
    return lapImport.mergeWaiting(FS);
  }

  async function open(module, sayer) {
    FS = module.FS;
    takeStores();
    say = sayer;
    if (refused && !held) say(kRefused, true);
    await mountOnce();
    const left = takeLeftFiles();
    const { dealt, placed } = takeIncoming();
    const copied = prepare();
    const merged = importWaits() ? await waitingMerged() : null;
    if (stored) {
      if (merged !== null) say(merged.text, merged.problem);
      else say(placed > 0 ? 'The imported files are in the book.' : kKeptHere);
      // The program need not wait for this store: until it is done, IndexedDB holds the book
      // and the import as they were, and the next start would do the same again.
      if (left + dealt + copied > 0 || merged !== null) {
        syncfs(false).then((error) => {
          if (error) sayRefusedStore(error, 'changes may be lost');
        });
      }
      if (placed + dealt + left > 0 || merged !== null) changedSinceExport();
      remindToExport();
    } else {
      say('This browser keeps no data for this page (site data is blocked, or IndexedDB is ' +
          'unavailable): the book is in memory only and is gone when the page closes. Export ' +
          'it before you leave.', true);
    }
    FS.chdir(kBook);
    opened = true;
    return true;
  }

  // No browser says for sure whether its window is private (whose data goes with it) or will
  // keep the page's data: the book is said to be in this browser only, and a book with
  // changes not exported for a week is a reminder to export it, as any backup is.
  const kKeptHere = 'The book is kept in this browser only (in a private window, until it ' +
                    'closes): Export book keeps a copy of it elsewhere.';
  const kUnexportedKey = 'lapvault-unexported-since';
  const kRemindAfterMs = 7 * 24 * 3600 * 1000;
  function changedSinceExport() {
    try {
      if (localStorage.getItem(kUnexportedKey) === null) localStorage.setItem(kUnexportedKey, String(Date.now()));
    } catch (ignored) {
      // no local storage: no reminder
    }
  }
  function exported() {
    try {
      localStorage.removeItem(kUnexportedKey);
    } catch (ignored) {
      // no local storage: no reminder
    }
  }
  function remindToExport() {
    let since = NaN;
    try {
      since = Number(localStorage.getItem(kUnexportedKey) || NaN);
    } catch (ignored) {
      return;
    }
    const days = Math.floor((Date.now() - since) / (24 * 3600 * 1000));
    if (Date.now() - since >= kRemindAfterMs) {
      say('The book has changes that were not exported for ' + days + ' days: export it ' +
          '(Export book) to keep a copy outside this browser.', true);
    }
  }

  // A refused store's message stands until a store succeeds.
  let refusalShown = false;
  function sayRefusedStore(error, consequence) {
    refusalShown = true;
    if (error && error.name === 'QuotaExceededError') {
      say('The browser\'s storage for this page is full: ' + consequence + '. Export the ' +
          'book (Export book), free space (delete other sites\' data or files on the disk), ' +
          'then save again.', true);
    } else {
      say('The browser refused to store the book (' + (error && error.message || error) +
          '): ' + consequence + '. Export the book (Export book); if the disk is full, free ' +
          'space, then save again.', true);
    }
  }

  // Asked for at the first save, when the user has shown that the book matters: without it
  // the browser may clear the page's data when space runs low.
  let persistence = null;
  function askToPersist() {
    if (persistence !== null || !navigator.storage || !navigator.storage.persist) return;
    persistence = navigator.storage.persist().then((granted) => {
      if (!granted) {
        say('Saved. The browser may still clear this page\'s data when space runs low: ' +
            'export the book now and then.');
      }
    }).catch(() => {});
  }

  // Once the page is going, a store has no time for IndexedDB, whose transactions the browser
  // drops with the page: the book's files go into the page's local storage at once, which
  // keeps them, and the next start puts them into the book.
  const kLeftKey = 'lapvault-left-book';
  const kLargestLeft = 1 << 20;
  let gone = false;
  function storeNow() {
    try {
      const files = {};
      let size = 0;
      for (const name of names(kBook)) {
        const bytes = FS.readFile(kBook + '/' + name);
        size += bytes.length;
        if (size > kLargestLeft) return;
        files[name] = btoa(Array.from(bytes, (byte) => String.fromCharCode(byte)).join(''));
      }
      localStorage.setItem(kLeftKey, JSON.stringify(files));
    } catch (ignored) {
      // no local storage: the page goes with the book as last stored
    }
  }

  // At the start: the files the page kept as it went, where they differ from the book's.
  function takeLeftFiles() {
    let files = null;
    try {
      files = JSON.parse(localStorage.getItem(kLeftKey));
      localStorage.removeItem(kLeftKey);
    } catch (ignored) {
      return 0;
    }
    if (files === null || typeof files !== 'object') return 0;
    let placed = 0;
    for (const [name, text] of Object.entries(files)) {
      if (name.includes('/') || name.startsWith('.') || typeof text !== 'string') continue;
      const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      const path = kBook + '/' + name;
      const old = FS.analyzePath(path).exists ? FS.readFile(path) : null;
      if (old !== null && old.length === bytes.length && old.every((b, i) => b === bytes[i])) continue;
      FS.writeFile(path, bytes);
      placed++;
    }
    return placed;
  }

  // After every replace: 0 once IndexedDB holds the book, 1 when it could not be stored (the
  // book in memory is then as IndexedDB has it).
  async function sync() {
    if (!stored) return 0;
    if (gone) {
      storeNow();
      return 0;
    }
    const error = await syncfs(false);
    if (!error) {
      changedSinceExport();
      if (refusalShown) {
        refusalShown = false;
        say('Saved: the browser stores the book again.');
      }
      askToPersist();
      remindToExport();
      return 0;
    }
    sayRefusedStore(error, 'the last save failed, and the book keeps the file as it was');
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

  return { begin, open, sync, agreeToReplace, download, offer, names, findName, importer,
           kBook, kIncoming, kInstall, kPendingCsv, kPendingResults,
           syncIncoming: () => (stored ? syncfs(false) : Promise.resolve(null)),
           // The book's file system, once this tab has the book; null before.
           fs: () => (opened ? FS : null),
           stored: () => stored,
           withdraw,
           exported,
           holdsBook: () => held || !navigator.locks,
           leaving: () => { gone = true; } };
})();
