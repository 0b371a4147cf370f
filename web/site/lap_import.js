// Lap times from a CSV file (a spreadsheet, a results tool's export, the book's own report.csv)
// or from the games' results files, merged into the book by the same import as the desktop's
// lapvault-import, run as a module of its own on a copy of the book. The user sees what the
// import would do and says yes; the files then wait beside the book and are merged at the next
// start of the program, into the book as it is then, so that nothing saved in between is lost.
'use strict';

const LapvaultLapImport = (function () {
  const kPending = 'lap-times.csv';
  // The results files waiting, in a folder of their own: the book's import takes only files.
  const kPendingResults = 'results-files';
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

  // Runs the import on a copy of files (name -> bytes) with the CSV text, or with the results
  // files [{name, bytes}]: its exit code, what it said, and the copy's files afterwards.
  async function run(files, csv, apply) {
    await load();
    const lines = [];
    // A results file is named by the name it came with, not by where the import read it.
    const shown = (text) => text.replace(/\/in\/\d+\//g, '');
    const module = await LapvaultImport({
      print: (text) => lines.push(shown(text)),
      printErr: (text) => lines.push(shown(text.replace(/^lapvault-import: /, ''))),
    });
    const FS = module.FS;
    FS.mkdir('/book');
    for (const [name, bytes] of files) FS.writeFile('/book/' + name, bytes);
    const inputs = [];
    if (Array.isArray(csv)) {
      FS.mkdir('/in');
      csv.forEach((file, n) => {
        FS.mkdir('/in/' + n);
        inputs.push('/in/' + n + '/' + file.name.replace(/^.*\//, ''));
        FS.writeFile(inputs[n], file.bytes);
      });
    } else {
      FS.writeFile('/' + kPending, csv);
      inputs.push('/' + kPending);
    }
    const code = module.callMain(['--book', '/book'].concat(apply ? ['--apply'] : [], inputs));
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

  // At the Import button, for results files [{name, bytes}] (several, or a zip's): as for a CSV
  // file, what the import would do, and the files left for the next start.
  async function offerResults(files, say) {
    const FS = LapvaultBook.fs();
    const dry = await run(nextBook(FS), files, false);
    if (dry.code !== 0 && dry.code !== 1) {
      say('Import refused: ' + dry.lines[dry.lines.length - 1], true);
      return;
    }
    const lines = dry.lines.filter((line) => !/^Dry run:/.test(line));
    if (lines.length > kLinesShown) {
      lines.splice(kLinesShown, lines.length, '... and ' + (lines.length - kLinesShown) +
                   ' more lines.');
    }
    const what = files.length === 1 ? files[0].name : files.length + ' results files';
    if (!window.confirm('Import the lap times of ' + what + '?\n\n' + lines.join('\n'))) {
      say('Nothing imported.');
      return;
    }
    const folder = LapvaultBook.kIncoming + '/' + kPendingResults;
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    const waiting = LapvaultBook.names(folder).length;
    const written = files.map((file, n) => folder + '/' + (waiting + n) + '-' +
                              file.name.replace(/^.*\//, ''));
    files.forEach((file, n) => FS.writeFile(written[n], file.bytes));
    const error = await LapvaultBook.syncIncoming();
    if (error) {
      for (const path of written) FS.unlink(path);
      say('Import failed: the browser refused to store the files.', true);
      return;
    }
    say('The lap times of ' + what + ' go into the book when Lapvault starts again ' +
        '(reload the page).' + (dry.code === 1 ? ' Some were left out, as it said.' : ''),
        dry.code === 1);
  }

  // The results files waiting for the next start, taken out of their folder.
  function takeWaitingResults(FS) {
    const folder = LapvaultBook.kIncoming + '/' + kPendingResults;
    if (!FS.analyzePath(folder).exists) return [];
    const files = LapvaultBook.names(folder).sort((a, b) => parseInt(a) - parseInt(b))
      .map((name) => ({ name: name.replace(/^\d+-/, ''), bytes: FS.readFile(folder + '/' + name),
                        path: folder + '/' + name }));
    return files;
  }

  // At the start, before the program: merges the waiting files into the book. What to say, or
  // null when nothing waited.
  async function mergeWaiting(FS) {
    const csv = LapvaultBook.names(LapvaultBook.kIncoming).indexOf(kPending) >= 0;
    const results = takeWaitingResults(FS);
    if (!csv && results.length === 0) return null;
    const said = [];
    if (csv) said.push(await mergeOne(FS, null));
    if (results.length > 0) said.push(await mergeOne(FS, results));
    return { text: said.map((one) => one.text).join(' '),
             problem: said.some((one) => one.problem) };
  }

  // Merges the waiting CSV file (results null) or the waiting results files.
  async function mergeOne(FS, results) {
    const waiting = LapvaultBook.kIncoming + '/' + kPending;
    const before = filesOf(FS, LapvaultBook.kBook);
    let result;
    try {
      result = await run(before, results === null ? FS.readFile(waiting) : results, true);
    } catch (error) {
      return { text: 'The lap times waiting for the book could not be imported: ' +
               error.message + '. They wait for the next start.', problem: true };
    }
    if (results === null) {
      FS.unlink(waiting);
    } else {
      for (const file of results) FS.unlink(file.path);
    }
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

  return { offer, offerResults, mergeWaiting, kPending };
})();
