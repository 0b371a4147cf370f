// The page around the program: the canvas at the largest whole-number scale that fits, the key
// and mouse events queued for the program, the bell, full screen, and what the page says when
// the program has ended. The program asks for these through Module.page (see canvas_backend).
'use strict';

(function () {
  const kWidth = 640, kHeight = 480;
  const kQueueLimit = 4096;
  // Event kinds, as canvas_backend.cpp numbers them.
  const kKey = 1, kExtendedKey = 2, kText = 3, kMouse = 4;
  // Keys that deliver 0 and then a scan code, as on the PC keyboard.
  const kScanCodes = {
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79,
    ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  };
  const kPlainKeys = { Enter: 13, Backspace: 8, Tab: 9, Escape: 27 };

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  // A desynchronized canvas reaches the screen without a repaint of the page: a blinking
  // caret then costs the tab a few pixels, not a frame of the whole page.
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const statusLine = document.getElementById('status');
  const queue = [];
  let wakeWaiter = null;
  let fatalText = '';
  let buttons = 0;
  let lastX = -1, lastY = -1;

  function say(text, problem) {
    statusLine.textContent = text;
    statusLine.classList.toggle('problem', !!problem);
  }

  function push(event) {
    if (queue.length < kQueueLimit) queue.push(event);
    if (wakeWaiter) wakeWaiter();
  }

  // --- the canvas: whole-number scale, letterboxed by the stage, sharp pixels ---
  function layout() {
    const room = stage.getBoundingClientRect();
    const scale = Math.max(1, Math.floor(Math.min(room.width / kWidth, room.height / kHeight)));
    canvas.style.width = kWidth * scale + 'px';
    canvas.style.height = kHeight * scale + 'px';
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    canvas.focus();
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

  // --- keys ---
  function keyDown(event) {
    if (event.target !== canvas && event.target !== document.body) return;
    if (event.key === 'Enter' && event.altKey) {
      toggleFullscreen();
    } else if (kPlainKeys[event.key] !== undefined && !event.altKey) {
      push({ kind: kKey, a: kPlainKeys[event.key] });
    } else if (kScanCodes[event.key] !== undefined && !event.altKey) {
      push({ kind: kExtendedKey, a: kScanCodes[event.key] });
    } else if (event.ctrlKey && !event.altKey && /^[a-z]$/i.test(event.key)) {
      // Control letters give the control codes 1..26, as on the PC keyboard.
      push({ kind: kKey, a: event.key.toLowerCase().charCodeAt(0) - 96 });
    } else if ((!event.ctrlKey || event.altKey) && !event.metaKey &&
               Array.from(event.key).length === 1) {
      // The key's text; the program takes it into code page 437.
      push({ kind: kText, text: event.key });
    } else {
      return;
    }
    event.preventDefault();
  }
  document.addEventListener('keydown', keyDown);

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
  stage.addEventListener('mousemove', mouse);
  stage.addEventListener('mousedown', (event) => {
    canvas.focus();
    mouse(event);
    event.preventDefault();
  });
  window.addEventListener('mouseup', mouse);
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
    if (queue.length > 0) return Promise.resolve();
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
  function ended(code) {
    const text = document.getElementById('ended-text');
    text.textContent = code === 0 ? 'Lapvault has ended.' : 'Lapvault has ended (exit code ' + code + ').';
    const fatal = document.getElementById('fatal');
    fatal.textContent = fatalText;
    fatal.hidden = fatalText === '';
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  }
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
        if (frames++ === 0) performance.mark('lapvault-first-frame');
      },
      nextEvent: () => queue.shift(),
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
    onRuntimeInitialized() {
      start();
    },
  };

  // The start-up measures the machine's speed for a second; a hidden tab's timers would make
  // that measurement wrong, so the program starts only while the page is seen.
  function visible() {
    if (document.visibilityState === 'visible') return Promise.resolve();
    const before = [statusLine.textContent, statusLine.classList.contains('problem')];
    say('Lapvault starts when this tab is shown.');
    return new Promise((resolve) => {
      const seen = () => {
        if (document.visibilityState !== 'visible') return;
        document.removeEventListener('visibilitychange', seen);
        say(before[0], before[1]);
        resolve();
      };
      document.addEventListener('visibilitychange', seen);
    });
  }

  // The site is kept for starts without a network.
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});

  async function start() {
    if (!(await LapvaultBook.open(Module, say))) return;
    await visible();
    canvas.focus();
    performance.mark('lapvault-start');
    Module.callMain([]);
  }
})();
