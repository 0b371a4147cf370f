// Lap times from a CSV file (a spreadsheet, a results tool's export, the book's own report.csv),
// merged into the book by the same import as the desktop's lapvault-import, run as a module of
// its own on a copy of the book. The user sees what the import would do and says yes; the file
// then waits beside the book and is merged at the next start of the program, into the book as
// it is then, so that nothing saved in between is lost.
'use strict';

const LapvaultLapImport = (function () {
  const kPending = 'lap-times.csv';
  const kLargestFile = 16 << 20;
  const kLinesShown = 40;
  let loading = null;

  function load() {
    if (loading === null) {
      loading = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'lapvault-import.js';
        script.onload = resolve;
        script.onerror = () => {
          loading = null;
          reject(new Error('the import could not be loaded'));
        };
        document.head.appendChild(script);
      });
    }
    return loading;
  }

  // Runs the import on a copy of files (name -> bytes) with the CSV text: its exit code, what it
  // said, and the copy's files afterwards.
  async function run(files, csv, apply) {
    await load();
    const lines = [];
    const module = await LapvaultImport({
      print: (text) => lines.push(text),
      printErr: (text) => lines.push(text.replace(/^lapvault-import: /, '')),
    });
    const FS = module.FS;
    FS.mkdir('/book');
    for (const [name, bytes] of files) FS.writeFile('/book/' + name, bytes);
    FS.writeFile('/' + kPending, csv);
    const code = module.callMain(['--book', '/book'].concat(apply ? ['--apply'] : [],
                                                            ['/' + kPending]));
    const after = new Map();
    for (const name of FS.readdir('/book')) {
      if (FS.isFile(FS.stat('/book/' + name).mode)) after.set(name, FS.readFile('/book/' + name));
    }
    return { code, lines, files: after };
  }

  function filesOf(FS, dir) {
    return new Map(LapvaultBook.names(dir).map((name) => [name, FS.readFile(dir + '/' + name)]));
  }

  // The book as the next start will have it: with the files an import left for it.
  function nextBook(FS) {
    const files = filesOf(FS, LapvaultBook.kBook);
    for (const name of LapvaultBook.names(LapvaultBook.kIncoming)) {
      if (name === kPending || name.startsWith('.')) continue;
      for (const known of files.keys()) {
        if (known.toLowerCase() === name.toLowerCase()) files.delete(known);
      }
      files.set(name, FS.readFile(LapvaultBook.kIncoming + '/' + name));
    }
    return files;
  }

  // At the Import button: what the import would do, and the file left for the next start.
  async function offer(file, say) {
    const FS = LapvaultBook.fs();
    if (file.size > kLargestFile) {
      say('Import refused: ' + file.name + ' is too large for a file of lap times.', true);
      return;
    }
    const csv = new Uint8Array(await file.arrayBuffer());
    const dry = await run(nextBook(FS), csv, false);
    if (dry.code !== 0 && dry.code !== 1) {
      say('Import refused: ' + file.name + ': ' + dry.lines[dry.lines.length - 1], true);
      return;
    }
    // The summary line first; a file of many rows says the rest in part.
    const lines = dry.lines.filter((line) => !/^Dry run:/.test(line));
    const summary = lines.findIndex((line) => /^Rows read:/.test(line));
    const report = summary < 0 ? lines : [lines[summary], ''].concat(lines.slice(0, summary),
                                                                     lines.slice(summary + 1));
    if (report.length > kLinesShown) {
      report.splice(kLinesShown, report.length, '... and ' + (report.length - kLinesShown) +
                    ' more lines.');
    }
    if (!window.confirm('Import the lap times of ' + file.name + '?\n\n' + report.join('\n'))) {
      say('Nothing imported.');
      return;
    }
    FS.writeFile(LapvaultBook.kIncoming + '/' + kPending, csv);
    if (!LapvaultBook.stored()) {
      // A book in memory only is gone at a reload: the times go into it at once.
      const merged = await mergeWaiting(FS);
      say(merged.text + ' Select Driver (d) reads them in.', merged.problem);
      return;
    }
    const error = await LapvaultBook.syncIncoming();
    if (error) {
      FS.unlink(LapvaultBook.kIncoming + '/' + kPending);
      say('Import failed: the browser refused to store the file.', true);
      return;
    }
    say('The lap times of ' + file.name + ' go into the book when Lapvault starts again ' +
        '(reload the page).' + (dry.code === 1 ? ' Some rows were refused, as it said.' : ''),
        dry.code === 1);
  }

  // At the start, before the program: merges a waiting file into the book. What to say, or
  // null when no file waited.
  async function mergeWaiting(FS) {
    const waiting = LapvaultBook.kIncoming + '/' + kPending;
    if (LapvaultBook.names(LapvaultBook.kIncoming).indexOf(kPending) < 0) return null;
    const before = filesOf(FS, LapvaultBook.kBook);
    let result;
    try {
      result = await run(before, FS.readFile(waiting), true);
    } catch (error) {
      return { text: 'The lap times waiting for the book could not be imported: ' +
               error.message + '. They wait for the next start.', problem: true };
    }
    FS.unlink(waiting);
    if (result.code !== 0 && result.code !== 1) {
      return { text: 'The lap times waiting for the book were not imported: ' +
               result.lines[result.lines.length - 1], problem: true };
    }
    let changed = 0;
    for (const [name, bytes] of result.files) {
      const old = before.get(name);
      if (old !== undefined && old.length === bytes.length && old.every((b, i) => b === bytes[i])) {
        continue;
      }
      FS.writeFile(LapvaultBook.kBook + '/' + name, bytes);
      changed++;
    }
    return { text: 'The imported lap times are in the book (' + changed + ' driver file' +
             (changed === 1 ? '' : 's') + ' changed).', problem: false };
  }

  return { offer, mergeWaiting, kPending };
})();
