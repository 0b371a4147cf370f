// The page around the program: the canvas at the largest scale that fits, the key and mouse
// (or touch) events queued for the program, the bell, full screen, the screen's texts for a
// screen reader, a new version of the site, the end of the page, and what the page says when
// the program has ended. The program asks for these through Module.page (see canvas_backend).
'use strict';

(function () {
  const kWidth = 640, kHeight = 480;
  const kQueueLimit = 4096;
  // Event kinds, as canvas_backend.cpp numbers them.
  const kKey = 1, kExtendedKey = 2, kText = 3, kMouse = 4;
  // Keys that deliver 0 and then a scan code, as on the PC keyboard.
  // The function keys stay the browser's (F5 reloads, F11 is full screen, F12 its tools): the
  // program takes none of them.
  const kScanCodes = {
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79,
    ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  };
  // Tab is the browser's, so that the keyboard can always leave the canvas.
  const kPlainKeys = { Enter: 13, Backspace: 8, Escape: 27 };

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const entry = document.getElementById('entry');
  // A desynchronized canvas reaches the screen without a repaint of the page: a blinking
  // caret then costs the tab a few pixels, not a frame of the whole page.
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const statusLine = document.getElementById('status');
  const starting = document.getElementById('starting');
  const queue = [];
  let wakeWaiter = null;
  let fatalText = '';
  let buttons = 0;
  let lastX = -1, lastY = -1;

  // The status line: one line of a fixed height, whatever it says, so that the canvas never
  // moves under the pointer; the whole text is its title. A message that holds only while a
  // condition lasts (gone, a function) goes once that condition has passed, and the line says
  // again what it said before.
  let standing = ['', false];
  let passing = null;
  function show(text, problem) {
    statusLine.textContent = text;
    statusLine.title = text;
    statusLine.classList.toggle('problem', !!problem);
  }
  function say(text, problem, gone) {
    if (gone) passing = gone;
    else {
      passing = null;
      standing = [text, !!problem];
    }
    show(text, problem);
  }
  function checkPassing() {
    if (passing && passing()) {
      passing = null;
      show(standing[0], standing[1]);
    }
  }

  // Input counts only in the tab that runs the program: a tab that waits for the book, or one
  // whose program has ended, keeps none of it for later.
  function push(event) {
    if (!running) return;
    if (queue.length < kQueueLimit) queue.push(event);
    if (wakeWaiter && deliverable()) wakeWaiter();
  }

  // Text that comes without key presses (a paste, dictation, a phone's keyboard) is typed key
  // by key, no faster than the program reads the keys: the keyboard buffer holds 15, and a
  // paste of a 25-character team must go in whole. Such a key waits, with all after it, while
  // the buffer is full (room, as the program last said, is 0).
  let room = 1;
  function typeText(text) {
    for (const c of Array.from(text.replace(/\r\n?/g, '\n'))) {
      if (c === '\n') push({ kind: kKey, a: kPlainKeys.Enter, paced: true });
      else push({ kind: kText, text: c, paced: true });
    }
  }
  const deliverable = () => queue.length > 0 && !(queue[0].paced && room <= 0);
  function nextEvent(roomNow) {
    room = roomNow;
    if (queue.length === 0 || (queue[0].paced && room <= 0)) return undefined;
    return queue.shift();
  }

  // --- the canvas: letterboxed by the stage, as large as fits; sharp at a whole number of
  // the screen's own pixels per program pixel, which the scale is whenever that fills most of
  // the room (a 1080p window fits 1.9 and takes that; a window under 640 x 480 CSS pixels
  // takes what fits, so that all of the screen stays in reach). The browser's zoom enlarges
  // it: never less than one CSS pixel a program pixel while that fits. Between whole device
  // pixels the picture is smoothed, so that no column of a letter drops out ---
  const kWholeScaleFill = 0.75;
  function layout() {
    const room = stage.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const fit = Math.min(room.width / kWidth, room.height / kHeight) * ratio;
    const whole = Math.floor(fit);
    const sharp = whole >= 1 && whole >= fit * kWholeScaleFill ? whole : fit;
    const scale = Math.max(sharp, Math.min(fit, ratio));
    const width = Math.floor(kWidth * scale), height = Math.floor(kHeight * scale);
    canvas.style.imageRendering = Number.isInteger(scale) ? 'pixelated' : 'auto';
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    // On whole pixels of the screen, so that no column of the picture falls between two.
    canvas.style.left = Math.round((room.width * ratio - width) / 2) / ratio + 'px';
    canvas.style.top = Math.round((room.height * ratio - height) / 2) / ratio + 'px';
    for (const property of ['width', 'height', 'left', 'top']) entry.style[property] = canvas.style[property];
  }
  window.addEventListener('resize', layout);
  new ResizeObserver(layout).observe(stage);
  document.addEventListener('fullscreenchange', layout);
  layout();

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    entry.focus({ preventScroll: true });
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);

  // --- sound: browsers let a page sound once the user has touched it, so the audio is made
  // at the first touch (making it takes a while, which the page's start need not wait for);
  // bells rung before then are silent. A running audio context costs the audio service and the
  // renderer a few percent of a core even in silence, so it runs only while a bell sounds:
  // suspended once the last bell has finished, resumed for the next one ---
  let audio = null;
  let sounding = 0;  // bells started and not yet finished
  function quiet() {
    if (audio && sounding === 0 && audio.state === 'running') audio.suspend().catch(() => {});
  }
  function wakeAudio() {
    if (audio !== null) return;
    try {
      audio = window.AudioContext ? new AudioContext() : false;
    } catch (e) {
      audio = false;
    }
    quiet();
  }
  window.addEventListener('pointerdown', wakeAudio, true);
  window.addEventListener('keydown', wakeAudio, true);

  // The bell's sound comes from the program (the desktop's samples); a bell rung while one
  // still sounds follows it, as the desktop's sound queue plays them. The page has been touched
  // by then, so the audio may start again without a touch of its own.
  let bellFree = 0;
  function beep(samples, rate) {
    if (!audio || audio.state === 'closed') return;
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    const buffer = audio.createBuffer(1, samples.length, rate);
    const channel = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; i++) channel[i] = samples[i] / 32768;
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.onended = () => {
      sounding--;
      quiet();
    };
    const at = Math.max(audio.currentTime, bellFree);
    source.start(at);
    sounding++;
    bellFree = at + buffer.duration;
  }

  // --- keys: the page takes only the keys the program uses (the characters, Enter, Backspace,
  // Esc, the cursor keys); Tab, the function keys and the browser's shortcuts (Ctrl+R, Ctrl+L,
  // Ctrl+F, Ctrl+P, Ctrl+Shift+I, Alt+letter menus ...) stay the browser's ---
  function keyDown(event) {
    const inMirror = mirror.contains(event.target) &&
      !['Tab', 'Enter', ' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'].includes(event.key);
    if (event.target !== entry && event.target !== canvas && event.target !== document.body &&
        !inMirror) return;
    // A key that an input method (or a dead key) takes becomes text when its composition ends.
    if (event.isComposing || event.keyCode === 229) return;
    // AltGr is Ctrl+Alt on some systems: its characters are text.
    const altGr = event.getModifierState && event.getModifierState('AltGraph');
    const shortcut = event.metaKey || (!altGr && (event.ctrlKey !== event.altKey));
    if (event.key === 'Enter' && event.altKey) {
      toggleFullscreen();
    } else if (shortcut) {
      return;
    } else if (kPlainKeys[event.key] !== undefined) {
      push({ kind: kKey, a: kPlainKeys[event.key] });
    } else if (kScanCodes[event.key] !== undefined) {
      push({ kind: kExtendedKey, a: kScanCodes[event.key] });
    } else if (Array.from(event.key).length === 1) {
      // The key's text; the program takes it into code page 437.
      push({ kind: kText, text: event.key });
    } else {
      return;
    }
    event.preventDefault();
  }
  document.addEventListener('keydown', keyDown);

  // Text from an editable element: whole words once a composition ends (a phone's keyboard
  // composes every word, and each step of it is no text yet), and what comes without keys.
  // The element keeps nothing: what it took has gone to the program.
  const kTextInputs = new Set(['insertText', 'insertReplacementText', 'insertFromPaste',
                               'insertFromDrop', 'insertFromYank', 'insertFromPasteAsQuotation']);
  function takeTextFrom(element, clear) {
    element.addEventListener('beforeinput', (event) => {
      if (event.isComposing || event.inputType === 'insertCompositionText') return;
      if (event.inputType === 'deleteContentBackward') pressKey('Backspace');
      else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') pressKey('Enter');
      else if (kTextInputs.has(event.inputType)) {
        typeText(event.data !== null ? event.data
          : event.dataTransfer ? event.dataTransfer.getData('text/plain') : '');
      }
      if (event.cancelable) event.preventDefault();
    });
    element.addEventListener('paste', (event) => {
      event.preventDefault();
      if (event.clipboardData) typeText(event.clipboardData.getData('text/plain'));
    });
    element.addEventListener('compositionend', (event) => {
      if (event.data) typeText(event.data);
      // After the browser has put the composed word in: then it goes.
      setTimeout(clear, 0);
    });
  }

  // The stage's own editable element holds the keyboard's focus for the canvas: a canvas can
  // be no target of a paste, dictation or an input method. It brings up no phone keyboard
  // (the key bar's "Type…" does that); keys reach the program as above.
  takeTextFrom(entry, () => {
    if (entry.firstChild) entry.textContent = '';
  });
  canvas.addEventListener('focus', () => entry.focus());

  // A caret blinking in the focused element repaints the page twice a second for nothing
  // (tripling what the waiting page costs): a few seconds after the last input the element
  // keeps the focus without a caret, and a key, a touch or a click puts the caret back before
  // the browser handles them.
  const kCaretMs = 3000;
  let caretTimer = null;
  let composing = false;
  function caretAway() {
    caretTimer = null;
    if (document.activeElement === entry && !composing) window.getSelection().removeAllRanges();
  }
  function caretBack() {
    if (document.activeElement !== entry) return;
    const selection = window.getSelection();
    if (selection.rangeCount === 0 || !entry.contains(selection.anchorNode)) selection.collapse(entry, 0);
    clearTimeout(caretTimer);
    caretTimer = setTimeout(caretAway, kCaretMs);
  }
  entry.addEventListener('focus', caretBack);
  // The browser puts the caret back by itself too (the window regaining the focus does): that
  // caret leaves as well, or it would blink on for good.
  document.addEventListener('selectionchange', () => {
    const selection = window.getSelection();
    if (caretTimer === null && selection.rangeCount > 0 && entry.contains(selection.anchorNode)) {
      caretTimer = setTimeout(caretAway, kCaretMs);
    }
  });
  window.addEventListener('keydown', caretBack, true);
  window.addEventListener('pointerdown', () => setTimeout(caretBack, 0), true);
  entry.addEventListener('compositionstart', () => {
    composing = true;
  });
  entry.addEventListener('compositionend', () => {
    composing = false;
    caretBack();
  });

  // --- a touch screen: a tap is a click (the pointer events below), and a bar of the keys the
  // program uses, with a button that brings up the system's keyboard for names ---
  const keyBar = document.getElementById('keys');
  const typing = document.getElementById('typing');
  function pressKey(key) {
    if (kPlainKeys[key] !== undefined) push({ kind: kKey, a: kPlainKeys[key] });
    else typeText(key);
  }
  keyBar.addEventListener('pointerdown', (event) => {
    // The bar's buttons leave the focus where it is (the canvas, or the system keyboard).
    if (event.target.dataset.key !== undefined) event.preventDefault();
  });
  keyBar.addEventListener('click', (event) => {
    const key = event.target.dataset.key;
    if (key === 'type') typing.focus();
    else if (key !== undefined) pressKey(key);
  });
  takeTextFrom(typing, () => {
    typing.value = '';
  });
  typing.addEventListener('keydown', (event) => {
    if (event.isComposing || event.keyCode === 229) return;
    // Backspace in an empty box sends no input event on some phones.
    if (event.key === 'Enter' || event.key === 'Escape' || event.key === 'Backspace') {
      pressKey(event.key);
      event.preventDefault();
    }
  });
  const coarse = window.matchMedia('(pointer: coarse)');
  const showKeyBar = () => {
    keyBar.hidden = !coarse.matches;
    layout();
  };
  coarse.addEventListener('change', showKeyBar);
  showKeyBar();

  // --- mouse: positions in screen pixels; the letterbox gives the nearest edge ---
  function mouse(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.min(kWidth - 1, Math.max(0, Math.floor((event.clientX - box.left) * kWidth / box.width)));
    const y = Math.min(kHeight - 1, Math.max(0, Math.floor((event.clientY - box.top) * kHeight / box.height)));
    // The browser's bits are the mouse driver's: 1 left, 2 right, 4 middle.
    const pressed = event.buttons & 7;
    if (x === lastX && y === lastY && pressed === buttons) return;
    lastX = x;
    lastY = y;
    buttons = pressed;
    push({ kind: kMouse, a: x, b: y, c: pressed });
  }
  // Pointer events: a mouse, and a finger whose tap presses and lets go (the mouse driver keeps
  // a press that ends before the program looks).
  stage.addEventListener('pointermove', mouse);
  stage.addEventListener('pointerdown', (event) => {
    if (event.target.closest('#ended')) return;
    entry.focus({ preventScroll: true });
    mouse(event);
    event.preventDefault();
  });
  window.addEventListener('pointerup', mouse);
  window.addEventListener('pointercancel', mouse);
  stage.addEventListener('contextmenu', (event) => event.preventDefault());

  // --- waiting: a measured wait runs on a worker's timer, which a hidden tab does not
  // stretch; an idle wait may be stretched, so that a tab nobody looks at sleeps, and one of a
  // negative time has no timer at all: only an event ends it ---
  let timerWorker = null;
  let lateness = 1;  // ms, how late the worker's timer answers, as last seen
  const timers = new Map();
  let timerId = 0;
  try {
    const source = 'onmessage = (e) => setTimeout(() => postMessage(e.data.id), e.data.ms);';
    timerWorker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    timerWorker.onmessage = (event) => {
      const done = timers.get(event.data);
      timers.delete(event.data);
      if (done) done();
    };
  } catch (e) {
    timerWorker = null;
  }

  function wait(ms, measured) {
    if (deliverable()) return Promise.resolve();
    return new Promise((resolve) => {
      let done = false;
      let timeout = null;
      const id = ++timerId;
      const finish = () => {
        if (done) return;
        done = true;
        wakeWaiter = null;
        timers.delete(id);
        if (timeout !== null) clearTimeout(timeout);
        resolve();
      };
      wakeWaiter = finish;
      if (measured && timerWorker) {
        // Timers fire late by about the same time every time; asking that much earlier makes
        // the wait end on time.
        const asked = Math.max(0, ms - lateness);
        const from = performance.now();
        timers.set(id, () => {
          // A short timer answers late by its rounding, which says nothing about the others.
          const late = performance.now() - from - asked;
          if (asked >= 2) lateness = Math.min(4, Math.max(0, lateness + (late - lateness) / 4));
          finish();
        });
        timerWorker.postMessage({ id, ms: asked });
      } else if (ms >= 0) {
        timeout = setTimeout(finish, ms);
      }
    });
  }

  // --- the end ---
  let running = false;
  let afterEnd = null;  // what to do when the program has ended, in place of saying so
  function showEnd(said, detail) {
    document.getElementById('ended-text').textContent = said;
    const fatal = document.getElementById('fatal');
    fatal.textContent = detail;
    fatal.hidden = detail === '';
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  }
  function ended(code) {
    running = false;
    announce('Lapvault has ended');
    if (afterEnd) {
      afterEnd();
      return;
    }
    showEnd(code === 0 ? 'Lapvault has ended.' : 'Lapvault has ended (exit code ' + code + ').',
            fatalText);
  }
  // The program could not be loaded or stopped short (a network that sent an error in place of
  // the program, a browser without WebAssembly): said in words, with the way back.
  function failed(what) {
    running = false;
    const text = String(what && what.message || what);
    if (/wasm|lapvault\.js/.test(text) && !/exit|ExitStatus/.test(text)) {
      showEnd('Lapvault could not be loaded: its program (lapvault.wasm) did not come from the ' +
              'network. Check the connection, then start again.', '');
    } else {
      showEnd('Lapvault stopped: ' + text.replace(/^(RuntimeError: )?Aborted\(|\)\.? ?Build with.*$/g, '') +
              '. Start again.', '');
    }
  }

  // --- the page going (a closed tab, a reload, another address): the program ends as on x,
  // which keeps the selection, and the book is stored before the page goes. While a screen
  // holds edits that leaving would lose, the browser asks first ---
  const hasUnsavedEdits = () => running && Module._lapvault_has_unsaved_edits() !== 0;
  window.addEventListener('beforeunload', (event) => {
    if (!hasUnsavedEdits()) return;
    event.preventDefault();
    event.returnValue = '';
  });
  function endProgram() {
    if (!running) return;
    Module._lapvault_request_stop();
    if (wakeWaiter) wakeWaiter();
  }
  window.addEventListener('pagehide', (event) => {
    if (event.persisted) return;  // kept whole by the browser, to come back as it was
    LapvaultBook.leaving();
    endProgram();
  });

  // --- what the screen says, for a screen reader: a line of the region per text of the
  // screen, so that a new text is read out and the ones that stay are not read again ---
  const reader = document.getElementById('screen-text');
  let readerTimer = null;
  // The screens' own titles, as they draw them; the tab's title names the open screen.
  const kScreenTitles = new Map([
    ['Select Track', 'Select Track'], ['Select driver', 'Select Driver'],
    ['Modify Driver Times', 'Modify Driver Times'], ['Add new driver', 'Add New Driver'],
    ['Best Times', 'Best Times'], ['Records Qualifying', 'Qualifying Records'], ['Help', 'Help'],
  ]);
  function nameScreen(lines) {
    let name = null;
    for (const line of lines) {
      if (kScreenTitles.has(line)) name = name || kScreenTitles.get(line);
      else if (/^MaxAantal :/.test(line)) name = name || 'Status';
    }
    document.title = name ? name + ' \u2013 Lapvault' : 'Lapvault';
  }
  function readScreen() {
    readerTimer = null;
    if (!running) return;
    const lines = Module.UTF8ToString(Module._lapvault_screen_texts()).split('\n')
      .map((line) => line.trim()).filter((line) => line !== '');
    nameScreen(lines);
    readModel();
    const kept = new Map();
    for (const node of Array.from(reader.children)) {
      if (lines.includes(node.textContent) && !kept.has(node.textContent)) kept.set(node.textContent, node);
      else node.remove();
    }
    let before = reader.firstChild;
    for (const line of lines) {
      let node = kept.get(line);
      if (node) {
        kept.delete(line);
      } else {
        node = document.createElement('div');
        node.textContent = line;
      }
      if (node !== before) reader.insertBefore(node, before);
      before = node.nextSibling;
    }
  }
  function screenChanged() {
    checkPassing();
    if (readerTimer === null) readerTimer = setTimeout(readScreen, 150);
  }
  // --- the accessible mirror: what the screen shows, as the program tells it (its screen
  // model), in the page's own elements: its buttons as buttons, a select screen's list as a
  // list box with its selected row, a table of times as a table; acting on one of them clicks
  // where it stands on the screen. Tab and the arrow keys move through it, Enter or Space acts;
  // every other key goes to the program as on the canvas. What changes is said in #announce:
  // a new screen by its name, a notice whole, an entry whole once it ends ---
  const mirror = document.getElementById('mirror');
  const announcer = document.getElementById('announce');
  let shownModel = '';
  let lastScreen = '';
  let lastNotice = '';
  let entryOpen = null;  // the open entry field, and the element that opened it
  let entriesEnded = null;
  function announce(text) {
    const line = document.createElement('div');
    line.textContent = text;
    announcer.append(line);
    while (announcer.children.length > 3) announcer.firstChild.remove();
  }
  function clickAt(x, y) {
    if (!running) return;
    lastX = x;
    lastY = y;
    buttons = 0;
    push({ kind: kMouse, a: x, b: y, c: 0 });
    push({ kind: kMouse, a: x, b: y, c: 1 });
    push({ kind: kMouse, a: x, b: y, c: 0 });
  }
  function actor(element, place) {
    element.dataset.place = place.x + ',' + place.y;
    element.addEventListener('click', () => {
      entryOpen = { by: element.dataset.place, label: element.getAttribute('aria-label') ||
                    element.textContent };
      clickAt(place.x, place.y);
    });
    return element;
  }
  function button(label, place, name) {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = label === '' ? '(empty)' : label;
    if (name) element.setAttribute('aria-label', name);
    return actor(element, place);
  }
  function renderList(model) {
    const list = document.createElement('ul');
    list.setAttribute('role', 'listbox');
    list.setAttribute('aria-label', model.screen);
    model.rows.forEach((row, i) => {
      const item = actor(document.createElement('li'), row[0]);
      item.setAttribute('role', 'option');
      item.textContent = row[0].text;
      item.setAttribute('aria-selected', String(i === model.selected));
      item.tabIndex = i === Math.max(0, model.selected) ? 0 : -1;
      list.append(item);
    });
    return list;
  }
  function renderTable(model) {
    const table = document.createElement('table');
    table.createCaption().textContent = model.screen;
    const head = table.createTHead().insertRow();
    for (const heading of model.columns) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = heading;
      head.append(cell);
    }
    const body = table.createTBody();
    for (const row of model.rows) {
      const line = body.insertRow();
      row.forEach((cell, c) => {
        const element = document.createElement(c === 0 ? 'th' : 'td');
        if (c === 0) element.scope = 'row';
        if (model.act && (c > 0 || model.screen === 'Add New Driver')) {
          element.append(button(cell.text, cell, model.columns[c] + ', ' + row[0].text + ': ' +
                                (cell.text || 'empty')));
        } else {
          element.textContent = cell.text;
        }
        line.append(element);
      });
    }
    return table;
  }
  function renderMirror(model) {
    const focused = mirror.contains(document.activeElement) ? document.activeElement.dataset.place : null;
    const parts = [];
    const name = document.createElement('h2');
    name.textContent = model.screen;
    parts.push(name);
    if (model.buttons.length > 0) {
      const bar = document.createElement('div');
      bar.setAttribute('role', 'toolbar');
      bar.setAttribute('aria-label', model.screen === 'Lapvault' ? 'Commands' : 'Buttons');
      for (const place of model.buttons) bar.append(button(place.label, place));
      parts.push(bar);
    }
    if (model.part === 'list') parts.push(renderList(model));
    else if (model.part === 'table') parts.push(renderTable(model));
    else if (model.part === 'text') {
      for (const row of model.rows) {
        const line = document.createElement('p');
        line.textContent = row[0].text;
        parts.push(line);
      }
    }
    if (model.notice.length > 0) {
      const notice = document.createElement('div');
      notice.setAttribute('role', 'alert');
      notice.textContent = model.notice.join(' ');
      parts.push(notice);
    }
    if (model.entry) {
      const label = document.createElement('label');
      label.textContent = (entryOpen ? entryOpen.label.replace(/:.*$/, '') : 'Entry') + ': ';
      const text = document.createElement('output');
      text.textContent = model.entry.text;
      label.append(text);
      parts.push(label);
    }
    mirror.replaceChildren(...parts);
    if (focused !== null) {
      const again = mirror.querySelector('[data-place="' + focused + '"]');
      if (again) again.focus({ preventScroll: true });
    }
  }
  function readModel() {
    const json = Module.UTF8ToString(Module._lapvault_screen_model());
    if (json === shownModel) return;
    shownModel = json;
    const model = JSON.parse(json);
    if (model.screen !== lastScreen) {
      screenHistory(model.screen);
      lastScreen = model.screen;
      if (!model.entry) entryOpen = null;
      announce(model.screen);
    }
    const notice = model.notice.join(' ');
    if (notice !== lastNotice) {
      lastNotice = notice;
      if (notice !== '') announce(notice);
    }
    // Keys typed into an entry field go to the program: the focus waits on the stage while it
    // is open and comes back to what opened it once it ends; what was typed is said whole.
    if (model.entry && entryOpen && !entryOpen.open) {
      entryOpen.open = true;
      entryOpen.back = mirror.contains(document.activeElement);
      if (entryOpen.back) entry.focus({ preventScroll: true });
    }
    if (entriesEnded === null) entriesEnded = model.entered.count;
    if (model.entered.count !== entriesEnded) {
      entriesEnded = model.entered.count;
      const opened = entryOpen;
      announce((opened ? opened.label.replace(/:.*$/, '') : 'Entry') + ': ' + model.entered.text);
      entryOpen = null;
      renderMirror(model);
      const again = opened && opened.back && mirror.querySelector('[data-place="' + opened.by + '"]');
      if (again) again.focus({ preventScroll: true });
      return;
    }
    if (model.entry && !entryOpen) entryOpen = { label: 'Entry', open: true };
    renderMirror(model);
  }
  // --- Back closes the open screen as its own cancel does, rather than leaving the page: a
  // screen opened from the desktop is an entry of the tab's history ---
  let screenEntry = false;  // the history holds an entry for the open screen
  let poppedByPage = false;
  function screenHistory(now) {
    if (now !== 'Lapvault' && !screenEntry) {
      history.pushState({ lapvaultScreen: now }, '');
      screenEntry = true;
    } else if (now === 'Lapvault' && screenEntry) {
      screenEntry = false;
      poppedByPage = true;
      history.back();
    }
  }
  // A key that ends each screen without changing anything (a key a command does not take).
  const kCancelKeys = {
    'Select Track': kPlainKeys.Escape, 'Select Driver': kPlainKeys.Escape,
    'Best Times': kPlainKeys.Escape, 'Qualifying Records': kPlainKeys.Escape,
    Help: kPlainKeys.Escape, Status: kPlainKeys.Enter,
  };
  window.addEventListener('popstate', () => {
    if (poppedByPage) {
      poppedByPage = false;
      return;
    }
    if (!screenEntry || !running) return;
    screenEntry = false;
    const model = JSON.parse(shownModel || '{}');
    const stay = () => {
      history.pushState({ lapvaultScreen: model.screen }, '');
      screenEntry = true;
    };
    // An entry under way ends by its own keys only.
    if (model.entry || model.notice.length > 0) {
      stay();
    } else if (model.screen === 'Modify Driver Times') {
      if (!hasUnsavedEdits()) {
        clickAt(550, 435);
      } else if (window.confirm('Modify Driver Times holds changes not saved. OK saves them and ' +
                                'closes the screen; Cancel keeps it open.')) {
        clickAt(610, 435);
      } else {
        stay();
      }
    } else if (model.screen === 'Add New Driver') {
      push({ kind: kText, text: 'c' });
    } else if (kCancelKeys[model.screen] !== undefined) {
      push({ kind: kKey, a: kCancelKeys[model.screen] });
    }
  });

  // The arrow keys move within the mirror's group: the toolbar, the list, the table's cells.
  mirror.addEventListener('keydown', (event) => {
    const moves = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };
    if (moves[event.key] === undefined) return;
    const group = event.target.closest('[role="toolbar"], [role="listbox"], table');
    if (!group) return;
    const items = Array.from(group.querySelectorAll('button, [role="option"]'));
    let next = items.indexOf(event.target) + moves[event.key];
    if (group.tagName === 'TABLE' && (event.key === 'ArrowDown' || event.key === 'ArrowUp')) {
      const row = event.target.closest('tr');
      const perRow = row.querySelectorAll('button').length || 1;
      next = items.indexOf(event.target) + moves[event.key] * perRow;
    }
    if (next >= 0 && next < items.length) {
      event.preventDefault();
      event.stopPropagation();
      items[next].focus();
    }
  });
  mirror.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === ' ') {
      if (event.target.getAttribute('role') === 'option') event.target.click();
      event.stopPropagation();  // a button acts on its own
    }
  });

  document.getElementById('again').addEventListener('click', () => location.reload());
  // The program's exit unwinds out of the wait it was resumed from, as the ExitStatus the
  // runtime throws; that is its end, which ended() has shown, and no error of the page.
  const isExit = (value) => value && value.name === 'ExitStatus';
  window.addEventListener('error', (event) => {
    if (isExit(event.error)) event.preventDefault();
  });
  window.addEventListener('unhandledrejection', (event) => {
    if (isExit(event.reason)) event.preventDefault();
  });

  let frames = 0;
  window.Module = {
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    page: {
      say,
      openDisplay() {
        performance.mark('lapvault-display-open');
        context.fillStyle = '#000';
        context.fillRect(0, 0, kWidth, kHeight);
      },
      closeDisplay() {},
      putImage(rgba, left, top, width, height) {
        context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), left, top);
        if (frames++ === 0) {
          performance.mark('lapvault-first-frame');
          starting.hidden = true;
        }
        screenChanged();
      },
      nextEvent,
      wait,
      beep,
      showFatal(message) {
        fatalText = message;
      },
      ended,
      syncBook: () => LapvaultBook.sync(),
      download: (name) => LapvaultBook.download(name),
    },
    preInit() {
      LapvaultBook.begin(Module);
    },
    onAbort: failed,
    onRuntimeInitialized() {
      start();
    },
  };

  // The start-up measures the machine's speed for a second; a hidden tab's timers would make
  // that measurement wrong, so the program starts only while the page is seen.
  function visible() {
    if (document.visibilityState === 'visible') return Promise.resolve();
    say('Lapvault starts when this tab is shown.', false, () => true);
    return new Promise((resolve) => {
      const seen = () => {
        if (document.visibilityState !== 'visible') return;
        document.removeEventListener('visibilitychange', seen);
        checkPassing();
        resolve();
      };
      document.addEventListener('visibilitychange', seen);
    });
  }

  // --- the site is kept for starts without a network, one version at a time: when a new
  // one has been fetched whole, the page offers to start it, and starts it only once the
  // program has ended as on x (never over a screen's edits) ---
  const update = document.getElementById('update');
  // Every tab of the site starts a new version together: a tab that waits for the book would
  // otherwise get it, in the old version, as the one that started the new version reloads.
  const versions = window.BroadcastChannel ? new BroadcastChannel('lapvault-version') : null;
  const reloadOnNewVersion = () => navigator.serviceWorker.addEventListener(
    'controllerchange', () => location.reload());
  // The waiting tab lets go of its place in line and starts the new version once the other
  // tab has the book again in it (or, should that tab not come back, after a while).
  let afterNewVersion = null;
  if (versions) {
    versions.onmessage = (event) => {
      if (event.data === 'book-taken' && afterNewVersion) afterNewVersion();
      if (event.data !== 'new-version' || LapvaultBook.holdsBook()) return;
      LapvaultBook.withdraw();
      say('A new version of Lapvault starts in another tab; this tab starts it too.');
      const timer = setTimeout(() => afterNewVersion(), 15000);
      afterNewVersion = () => {
        clearTimeout(timer);
        location.reload();
      };
    };
  }
  function offerUpdate(registration) {
    update.hidden = false;
    document.getElementById('update-start').onclick = () => {
      if (hasUnsavedEdits()) {
        say('Save or close the open screen first; then start the new version.', true,
            () => !hasUnsavedEdits());
        return;
      }
      const start = () => {
        reloadOnNewVersion();
        if (versions) versions.postMessage('new-version');
        if (registration.waiting) registration.waiting.postMessage('start-new-version');
        else location.reload();
      };
      if (running) {
        afterEnd = start;
        endProgram();
      } else {
        start();
      }
    };
  }
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
      const installed = () => registration.waiting && navigator.serviceWorker.controller;
      if (installed()) offerUpdate(registration);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed' && installed()) offerUpdate(registration);
        });
      });
    }).catch(() => {});
  }

  async function start() {
    if (!(await LapvaultBook.open(Module, say))) return;
    if (versions) versions.postMessage('book-taken');
    // Only the tab that has the book may read it out or bring files into it.
    for (const id of ['export', 'import']) document.getElementById(id).disabled = false;
    await visible();
    entry.focus({ preventScroll: true });
    // The start measures the machine for a second before the first picture.
    starting.hidden = false;
    performance.mark('lapvault-start');
    running = true;
    Module.callMain([]);
  }

  // The program's script (index.html names it after this one, so that the browser fetches it
  // early) may not come at all.
  window.addEventListener('error', (event) => {
    if (event.target instanceof HTMLScriptElement && /lapvault\.js$/.test(event.target.src)) {
      failed('lapvault.js did not come');
    }
  }, true);
})();
