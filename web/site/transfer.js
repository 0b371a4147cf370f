// Export and import of the book. Export downloads a zip of the book folder, the same files as a
// desktop book, so it unpacks into one. Import takes such a zip or a set of .crr files, keeps
// only the files a book holds, never replaces a file of the book without asking, and leaves
// what it took for the next start of the program, which puts it into the book. A CSV file of
// lap times, and the games' results files, go to the lap-time import (lap_import.js).
'use strict';

const LapvaultTransfer = (function () {
  const kLargestFile = 1 << 20;  // a driver file has under 500 bytes, a picture some 11 KB
  const kLargestImport = 16 << 20;
  const kProgramFiles = ['select.mem', 'report.pdf', 'report.csv'];
  // Files whose numbers the program reads at start-up, where a malformed one would stop it.
  const kNumbered = /\.crr$|^select\.mem$/i;

  function say(text, problem) {
    Module.page.say(text, problem);
  }

  function exportBook() {
    const FS = LapvaultBook.fs();
    const book = LapvaultBook.kBook;
    const files = LapvaultBook.names(book).filter((name) => !name.startsWith('.')).sort()
      .map((name) => ({
        name,
        bytes: FS.readFile(book + '/' + name),
        date: FS.stat(book + '/' + name).mtime,
      }));
    LapvaultBook.offer(new Blob([LapvaultZip.write(files)], { type: 'application/zip' }),
                       'lapvault-book.zip');
    LapvaultBook.exported();
    say('Exported ' + files.length + ' files as lapvault-book.zip.');
  }

  // The numbers of a driver file or select.mem as the program reads them: after the three text
  // lines of a driver file, whitespace-separated whole numbers up to a Ctrl-Z.
  function numbersAreWhole(name, bytes) {
    let text = new TextDecoder('latin1').decode(bytes);
    const stop = text.indexOf('\x1a');
    if (stop >= 0) text = text.slice(0, stop);
    if (/\.crr$/i.test(name)) {
      const lines = text.split(/\r\n|\r|\n/);
      if (lines.length < 4) return false;
      text = lines.slice(3).join(' ');
    }
    const tokens = text.split(/[\x00-\x20]+/).filter((token) => token !== '');
    return tokens.slice(0, 48).every((token) => /^[+-]?\d{1,10}$/.test(token) &&
                                                Math.abs(Number(token)) <= 2147483647);
  }

  // The first mark of the bytes past blanks, line ends, byte-order marks and the zero bytes of
  // UTF-16, as the import tells a results file: '{' for JSON, '<' for XML.
  function firstMark(bytes) {
    for (const byte of bytes) {
      if (byte === 0 || byte === 0x20 || byte === 0x09 || byte === 0x0d || byte === 0x0a) continue;
      if (byte === 0xef || byte === 0xbb || byte === 0xbf || byte === 0xff || byte === 0xfe) continue;
      return String.fromCharCode(byte);
    }
    return '';
  }

  // The first line of the laps lapvault-live keeps in a book's Live/ folder.
  const kLiveHeader = 'Game,Track,Session,Driver,Book driver,Lap,Time,Valid';

  function isLiveLaps(bytes) {
    let at = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? 3 : 0;
    for (let i = 0; i < kLiveHeader.length; ++i, ++at) {
      if (bytes[at] !== kLiveHeader.charCodeAt(i)) return false;
    }
    return bytes[at] === 0x0d || bytes[at] === 0x0a || at === bytes.length;
  }

  // A file the book holds is never a results file, whatever it begins with.
  function isResultsFile(file) {
    if (!file.name.includes('/') && isBookName(file.name)) return false;
    const mark = firstMark(file.bytes);
    return mark === '{' || mark === '<' || isLiveLaps(file.bytes) ||
      LapvaultTelemetry.isTelemetry(file.bytes);
  }

  function isBookName(name) {
    const FS = LapvaultBook.fs();
    if (name.startsWith('.') || /[\x00-\x1f/\\:*?"<>|]/.test(name)) return false;
    if (/\.crr$/i.test(name)) return true;
    if (kProgramFiles.includes(name.toLowerCase())) return true;
    return LapvaultBook.findName(LapvaultBook.kInstall, name) !== undefined && FS !== null;
  }

  // The files of a zip's entries, in the book's terms: names without the one folder a zip of
  // the book folder puts them in. Null, with the reason said, for an archive whose paths leave
  // the book.
  function bookEntries(entries) {
    const files = entries.filter((entry) => !entry.directory &&
                                            !/^__MACOSX\//.test(entry.name));
    for (const entry of files) {
      const path = entry.name.replace(/\\/g, '/');
      if (path.startsWith('/') || /^[A-Za-z]:/.test(path) || path.split('/').includes('..')) {
        say('Import refused: the zip holds a path outside the book (' + entry.name + ').', true);
        return null;
      }
      entry.path = path;
    }
    const folders = new Set(files.map((entry) => (entry.path.includes('/')
      ? entry.path.slice(0, entry.path.indexOf('/')) : '')));
    const strip = folders.size === 1 && !folders.has('') ? [...folders][0].length + 1 : 0;
    return files.map((entry) => ({ name: entry.path.slice(strip), bytes: entry.bytes }));
  }

  async function filesOf(chosen) {
    const files = [];
    let total = 0;
    for (const file of chosen) {
      // A telemetry file is read in parts, and only what the import needs of it is kept.
      const telemetry = await LapvaultTelemetry.reduce(file);
      total += telemetry === null ? file.size : telemetry.bytes.length;
      if (total > kLargestImport) throw new LapvaultZip.ZipError('the files are too large');
      if (telemetry !== null) {
        files.push(telemetry);
        continue;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (/\.zip$/i.test(file.name)) {
        const entries = bookEntries(await LapvaultZip.read(bytes, kLargestFile));
        if (entries === null) return null;
        files.push(...entries);
      } else {
        files.push({ name: file.name, bytes });
      }
    }
    return files;
  }

  function sameBytes(a, b) {
    return a.length === b.length && a.every((byte, i) => byte === b[i]);
  }

  async function importFiles(chosen) {
    const FS = LapvaultBook.fs();
    let lapImport;
    try {
      lapImport = await LapvaultBook.importer();
    } catch (error) {
      say('Import refused: ' + error.message + '. Check the connection, then import again.', true);
      return;
    }
    let files;
    try {
      files = await filesOf(chosen);
    } catch (error) {
      if (!(error instanceof LapvaultZip.ZipError)) throw error;
      say('Import refused: ' + error.message + '.', true);
      return;
    }
    if (files === null) return;
    // The games' results files (several, or a zip of them) go to the lap-time import, told by
    // what they hold, whatever their names.
    if (files.length > 0 && files.every(isResultsFile)) {
      lapImport.offerResults(files, say);
      return;
    }
    const left = [];
    const taken = [];
    for (const file of files) {
      const why = file.name.includes('/') || !isBookName(file.name) ? 'not a book file'
        : file.bytes.length === 0 ? 'empty'
        : file.bytes.length > kLargestFile ? 'too large'
        : kNumbered.test(file.name) && !numbersAreWhole(file.name, file.bytes) ? 'malformed numbers'
        : taken.some((other) => other.name.toLowerCase() === file.name.toLowerCase())
          ? 'named twice' : '';
      if (why) left.push(file.name + ' (' + why + ')');
      else taken.push(file);
    }
    // A file the book has already, in any letter case, is replaced only when the user says so.
    const book = LapvaultBook.kBook;
    const changed = [];
    const wanted = [];
    for (const file of taken) {
      const existing = LapvaultBook.findName(book, file.name);
      if (existing === undefined) {
        wanted.push(file);
      } else if (!sameBytes(FS.readFile(book + '/' + existing), file.bytes)) {
        file.name = existing;
        changed.push(file);
      }
    }
    if (changed.length > 0 &&
        window.confirm('The book has these files already:\n' +
                       changed.map((file) => file.name).join(', ') +
                       '\nReplace them with the imported ones?')) {
      wanted.push(...changed);
    } else if (changed.length > 0) {
      left.push(...changed.map((file) => file.name + ' (kept the book\'s own)'));
    }
    if (!LapvaultBook.stored()) {
      placeInMemory(wanted, left);
      return;
    }
    const incoming = LapvaultBook.kIncoming;
    for (const file of wanted) {
      const pending = LapvaultBook.findName(incoming, file.name);
      if (pending !== undefined) FS.unlink(incoming + '/' + pending);
      FS.writeFile(incoming + '/' + file.name, file.bytes);
      LapvaultBook.agreeToReplace(file.name);
    }
    const error = await LapvaultBook.syncIncoming();
    let text = wanted.length === 0 ? 'Nothing imported.'
      : 'Imported ' + wanted.length + (wanted.length === 1 ? ' file' : ' files') +
        ': the book has ' + (wanted.length === 1 ? 'it' : 'them') +
        ' when Lapvault starts again (reload the page).';
    if (error) text = 'Import failed: the browser refused to store the files.';
    if (left.length > 0) text += ' Left out: ' + left.join(', ') + '.';
    say(text, !!error || left.length > 0);
  }

  // A book in memory only goes with the page, so the files cannot wait for a reload: they go
  // into the book at once, where the program reads them (Select Driver reads the driver files
  // again), and a driver saved meanwhile is one the user has just agreed to replace.
  function placeInMemory(wanted, left) {
    const FS = LapvaultBook.fs();
    const book = LapvaultBook.kBook;
    for (const file of wanted) {
      const existing = LapvaultBook.findName(book, file.name);
      if (existing !== undefined && existing !== file.name) FS.unlink(book + '/' + existing);
      FS.writeFile(book + '/' + file.name, file.bytes);
    }
    let text = wanted.length === 0 ? 'Nothing imported.'
      : 'Imported ' + wanted.length + (wanted.length === 1 ? ' file' : ' files') +
        ' into the book in memory: Select Driver (d) reads the drivers in. Export the book ' +
        'before you leave.';
    if (left.length > 0) text += ' Left out: ' + left.join(', ') + '.';
    say(text, left.length > 0);
  }

  const input = document.getElementById('import-files');
  document.getElementById('export').addEventListener('click', () => {
    if (LapvaultBook.fs()) exportBook();
    document.getElementById('screen').focus();
  });
  document.getElementById('import').addEventListener('click', () => input.click());
  // A chooser closed without a choice gives the keys back to the program.
  input.addEventListener('cancel', () => document.getElementById('screen').focus());
  input.addEventListener('change', () => {
    const chosen = Array.from(input.files);
    input.value = '';
    if (!LapvaultBook.fs() || chosen.length === 0) {
      // the book is not open in this tab
    } else if (chosen.some((file) => /\.csv$/i.test(file.name))) {
      takeCsv(chosen);
    } else {
      importFiles(chosen);
    }
    document.getElementById('screen').focus();
  });

  // lapvault-live's Live/ files are CSV too, but go to the import as results files do: told by
  // their first line. Any other CSV file is a spreadsheet of lap times, imported by itself.
  async function takeCsv(chosen) {
    const heads = await Promise.all(chosen.map(
      async (file) => new Uint8Array(await file.slice(0, kLiveHeader.length + 4).arrayBuffer())));
    if (heads.every(isLiveLaps)) importFiles(chosen);
    else if (chosen.length !== 1) say('Import a file of lap times (.csv) by itself.', true);
    else {
      let lapImport;
      try {
        lapImport = await LapvaultBook.importer();
      } catch (error) {
        say('Import refused: ' + error.message + '. Check the connection, then import again.', true);
        return;
      }
      lapImport.offer(chosen[0], say);
    }
  }

  return { exportBook, importFiles };
})();
