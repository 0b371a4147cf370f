// Lap times from a CSV file (a spreadsheet, a results tool's export, the book's own report.csv)
// or from the games' results files, merged into the book by the same import as the desktop's
// lapvault-import, run as a module of its own on a copy of the book. The user sees what the
// import would do and says yes; the files then wait beside the book and are merged at the next
// start of the program, into the book as it is then, so that nothing saved in between is lost.
'use strict';

const LapvaultLapImport = (function () {
  const kPending = LapvaultBook.kPendingCsv;
  const kPendingResults = LapvaultBook.kPendingResults;
  // Beside the first file of each import's results files: the choice of drivers made for them.
  const kChoice = '.choice';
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
  // files [{name, bytes}] and the choice of drivers (the import's words: --known, --only NAME):
  // its exit code, what it said, and the copy's files afterwards.
  async function run(files, csv, apply, choice = []) {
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
    const code = module.callMain(['--book', '/book'].concat(apply ? ['--apply'] : [], choice,
                                                            inputs));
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

  // What the import says of results files with a choice of drivers, shortened for a dialog.
  async function resultsReport(files, choice) {
    const dry = await run(nextBook(LapvaultBook.fs()), files, false, choice);
    // The page chooses by the list it shows, not by the command line's words.
    const lines = dry.lines.filter((line) => !/^Dry run:/.test(line))
      .map((line) => line.replace(/; to take one, name them with --only "First Last"$/,
                                  '; tick the ones to take below'));
    if (lines.length > kLinesShown) {
      lines.splice(kLinesShown, lines.length, '... and ' + (lines.length - kLinesShown) +
                   ' more lines.');
    }
    return { code: dry.code, lines };
  }

  // The drivers of the files that the book does not hold, fastest first: {name, best, ai}.
  async function othersOf(files) {
    const listed = await run(nextBook(LapvaultBook.fs()), files, false, ['--list-drivers']);
    if (listed.code !== 0) return [];
    return listed.lines.join('\n').split('\n').filter((line) => line !== '').map((line) => {
      const [name, best, ai] = line.split('\t');
      return { name, best, ai: ai === 'AI' };
    });
  }

  // The choice the import's confirmation offers for results files: only the drivers already in
  // the book (ticked), and of the others those ticked; unticked, new drivers come in while the
  // book has places, fastest first. The import's words for the choice, or null for no.
  function chooseDrivers(what, files, first, others) {
    return new Promise((resolve) => {
      const dialog = document.createElement('dialog');
      dialog.id = 'import-choice';
      const title = document.createElement('p');
      title.textContent = 'Import the lap times of ' + what + '?';
      const report = document.createElement('pre');
      report.id = 'import-report';
      report.textContent = first.lines.join('\n');
      const known = document.createElement('input');
      known.type = 'checkbox';
      known.id = 'import-known';
      known.checked = true;
      const knownLabel = document.createElement('label');
      knownLabel.append(known, ' Only drivers already in the book');
      const list = document.createElement('fieldset');
      list.id = 'import-others';
      const legend = document.createElement('legend');
      legend.textContent = others.length === 0 ? 'The files hold no driver the book lacks.'
        : 'And of the others, these:';
      list.append(legend);
      const ticks = others.map((driver) => {
        const tick = document.createElement('input');
        tick.type = 'checkbox';
        tick.value = driver.name;
        const label = document.createElement('label');
        label.append(tick, ' ' + driver.name + ' (' + driver.best + (driver.ai ? ', AI' : '') +
                     ')');
        list.append(label, document.createElement('br'));
        return tick;
      });
      const yes = document.createElement('button');
      yes.type = 'button';
      yes.id = 'import-yes';
      yes.textContent = 'Import';
      const no = document.createElement('button');
      no.type = 'button';
      no.id = 'import-no';
      no.textContent = 'Cancel';
      dialog.append(title, report, knownLabel, list, yes, no);
      const choice = () => {
        if (!known.checked) return [];
        return ['--known'].concat(...ticks.filter((tick) => tick.checked)
          .map((tick) => ['--only', tick.value]));
      };
      // What the import would do with the choice as it stands.
      let asked = 0;
      const update = async () => {
        list.disabled = !known.checked;
        const mine = ++asked;
        const now = await resultsReport(files, choice());
        if (mine === asked) report.textContent = now.lines.join('\n');
      };
      known.addEventListener('change', update);
      for (const tick of ticks) tick.addEventListener('change', update);
      const close = (answer) => {
        dialog.close();
        dialog.remove();
        resolve(answer);
      };
      yes.addEventListener('click', () => close(choice()));
      no.addEventListener('click', () => close(null));
      dialog.addEventListener('cancel', () => close(null));
      document.body.append(dialog);
      dialog.showModal();
    });
  }

  // At the Import button, for results files [{name, bytes}] (several, or a zip's): as for a CSV
  // file, what the import would do, the choice of drivers, and the files left for the next
  // start with that choice beside them.
  async function offerResults(files, say) {
    const FS = LapvaultBook.fs();
    const first = await resultsReport(files, ['--known']);
    if (first.code !== 0 && first.code !== 1) {
      say('Import refused: ' + first.lines[first.lines.length - 1], true);
      return;
    }
    const what = files.length === 1 ? files[0].name : files.length + ' results files';
    const choice = await chooseDrivers(what, files, first, await othersOf(files));
    if (choice === null) {
      say('Nothing imported.');
      return;
    }
    const dry = await resultsReport(files, choice);
    const folder = LapvaultBook.kIncoming + '/' + kPendingResults;
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    const waiting = LapvaultBook.names(folder).filter((name) => /^\d+-/.test(name)).length;
    const written = files.map((file, n) => folder + '/' + (waiting + n) + '-' +
                              file.name.replace(/^.*\//, ''));
    written.push(folder + '/' + waiting + kChoice);
    files.forEach((file, n) => FS.writeFile(written[n], file.bytes));
    FS.writeFile(written[files.length], JSON.stringify(choice));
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

  // The results files waiting for the next start, taken out of their folder, in the groups of
  // the imports that left them, each with its choice of drivers.
  function takeWaitingResults(FS) {
    const folder = LapvaultBook.kIncoming + '/' + kPendingResults;
    if (!FS.analyzePath(folder).exists) return [];
    const names = LapvaultBook.names(folder);
    const groups = [];
    for (const name of names.filter((one) => /^\d+-/.test(one))
      .sort((a, b) => parseInt(a) - parseInt(b))) {
      const n = parseInt(name);
      const choiceFile = names.includes(n + kChoice) ? folder + '/' + n + kChoice : null;
      if (choiceFile !== null || groups.length === 0) {
        let choice = [];
        try {
          if (choiceFile !== null) choice = JSON.parse(new TextDecoder().decode(FS.readFile(choiceFile)));
        } catch (error) {
          choice = ['--known'];  // a choice that cannot be read takes no stranger
        }
        groups.push({ choice, choiceFile, files: [] });
      }
      groups[groups.length - 1].files.push({ name: name.replace(/^\d+-/, ''),
                                             bytes: FS.readFile(folder + '/' + name),
                                             path: folder + '/' + name });
    }
    return groups;
  }

  // At the start, before the program: merges the waiting files into the book. What to say, or
  // null when nothing waited.
  async function mergeWaiting(FS) {
    const csv = LapvaultBook.names(LapvaultBook.kIncoming).indexOf(kPending) >= 0;
    const groups = takeWaitingResults(FS);
    if (!csv && groups.length === 0) return null;
    const said = [];
    if (csv) said.push(await mergeOne(FS, null));
    for (const group of groups) said.push(await mergeOne(FS, group));
    return { text: said.map((one) => one.text).join(' '),
             problem: said.some((one) => one.problem) };
  }

  // Merges the waiting CSV file (results null) or a group of the waiting results files.
  async function mergeOne(FS, results) {
    const waiting = LapvaultBook.kIncoming + '/' + kPending;
    const before = filesOf(FS, LapvaultBook.kBook);
    let result;
    try {
      result = results === null ? await run(before, FS.readFile(waiting), true)
        : await run(before, results.files, true, results.choice);
    } catch (error) {
      return { text: 'The lap times waiting for the book could not be imported: ' +
               error.message + '. They wait for the next start.', problem: true };
    }
    if (results === null) {
      FS.unlink(waiting);
    } else {
      for (const file of results.files) FS.unlink(file.path);
      if (results.choiceFile !== null) FS.unlink(results.choiceFile);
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

  return { offer, offerResults, mergeWaiting };
})();
