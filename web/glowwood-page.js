// The page around the game: the stored settings kept in the browser's
// IndexedDB, sound and full screen started by the first touch, the page's
// back navigation as the game's back key, a pause while it is hidden, and the
// service worker that lets it start offline.
'use strict';

var Module = (function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var DATA_DIR = '/data';  // WebPage::kDataDir

  // The settings folder is written in memory, and every file the game
  // completes in it (a save renames its temporary file over the target) goes
  // to IndexedDB at once: one put in a transaction of its own, committed in
  // the same turn as the save, so that a tab closed right after a save keeps
  // it. Transactions on one store complete in the order they were made, so
  // when one completes every write before it is stored too. The whole folder
  // is copied (FS.syncfs, which also drops what the game removed) when the
  // page goes away and when the game ends.
  var syncing = false, lastSyncError = null;
  function stored(upTo) {
    if (upTo > page.stored_writes) page.stored_writes = upTo;
  }
  function failed(err) {
    lastSyncError = err || 'unknown error';
    console.warn('glowwood: the saved game could not be stored in the browser: ' + lastSyncError);
  }
  function storeFile(path) {
    page.writes += 1;
    var upTo = page.writes;
    var db = IDBFS.dbs[DATA_DIR];
    if (!db) return persist();  // not mounted yet: the whole folder
    try {
      var stat = FS.stat(path);
      var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      // The entry as IDBFS itself stores a file, so that a reload reads it back.
      tx.objectStore(IDBFS.DB_STORE_NAME).put(
        { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
      tx.oncomplete = function () { stored(upTo); };
      tx.onerror = function (e) { failed(tx.error); e.preventDefault(); };
      if (tx.commit) tx.commit();
    } catch (e) {
      failed(e);
    }
  }
  function persist() {
    page.writes += 1;
    if (!syncing) copyToIndexedDB();
  }
  function copyToIndexedDB() {
    syncing = true;
    var upTo = page.writes;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) failed(err);
      else stored(upTo);
      if (page.writes > upTo && page.stored_writes < page.writes) copyToIndexedDB();
    });
  }

  function underData(path) {
    return typeof path === 'string' && (path === DATA_DIR || path.indexOf(DATA_DIR + '/') === 0);
  }
  // A file the game writes before renaming it over its target.
  function temporary(path) {
    return /\.tmp(\.|$)/.test(path);
  }

  // Every completed write in the folder: a rename over a file of the folder
  // (the store's save), and a file closed after writing that is not a
  // temporary one (its rename follows).
  function watchWrites() {
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var r = rename.apply(this, arguments);
      if (underData(to) && !temporary(to)) storeFile(to);
      return r;
    };
    var close = FS.close;
    FS.close = function (stream) {
      var wrote = stream && underData(stream.path) && !temporary(stream.path) &&
        (stream.flags & 3) !== 0;
      var r = close.apply(this, arguments);
      if (wrote) storeFile(stream.path);
      return r;
    };
  }

  // Before the game starts: IndexedDB's copy of the settings folder is read
  // back, so that the game loads what it saved last time.
  function mountData() {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    Module.addRunDependency('glowwood-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('glowwood: no saved game could be read from the browser: ' + err);
      watchWrites();
      Module.removeRunDependency('glowwood-data');
    });
  }

  // Sound may only start after a gesture; full screen and landscape too.
  var started = false;
  function firstGesture() {
    resumeAudio();
    if (started) return;
    started = true;
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    if (coarse && document.documentElement.requestFullscreen && !document.fullscreenElement) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock)
          return screen.orientation.lock('landscape');
      }).catch(function () { /* the browser keeps its own window */ });
    }
  }
  function resumeAudio() {
    var sdl = Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, firstGesture, { capture: true, passive: true });
  });

  // The page's back navigation is the game's back key: the page keeps one
  // entry of its own in the history, and going back from it presses Escape.
  function watchBack() {
    history.pushState({ glowwood: true }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ glowwood: true }, '');
      page.back();
    });
  }

  // Hidden (another tab, the phone locked, the app switched): the game stops
  // and its settings are copied at once, since the page may never come back.
  function saveNow() {
    if (!page.ready) return;
    try {
      Module.ccall('glowwood_web_save', null, [], []);
    } catch (e) {
      console.warn('glowwood: saving before the page went away failed: ' + e);
    }
    persist();
  }
  function onHidden() {
    if (document.visibilityState === 'hidden') {
      saveNow();
      if (Module.pauseMainLoop) Module.pauseMainLoop();
    } else if (Module.resumeMainLoop) {
      Module.resumeMainLoop();
    }
  }
  document.addEventListener('visibilitychange', onHidden);
  window.addEventListener('pagehide', saveNow);

  // How long the game's frames take: each animation-frame callback is timed
  // (the game's main loop runs in one), the last 600 kept.
  var raf = window.requestAnimationFrame.bind(window);
  var frameTimes = [];
  window.requestAnimationFrame = function (callback) {
    return raf(function (t) {
      var start = performance.now();
      callback(t);
      frameTimes.push(performance.now() - start);
      if (frameTimes.length > 600) frameTimes.shift();
    });
  };

  // The service worker keeps the build's files: the next visit starts without
  // the network, and the page can be added to a phone's home screen.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('glowwood: no offline copy of the game (' + e + ')');
      });
    });
  }

  // What the page's own tests and tools may ask.
  var page = {
    // Writes to the settings folder so far, and how many of them IndexedDB holds.
    writes: 0,
    stored_writes: 0,
    // True when every write so far is in IndexedDB.
    persisted: function () { return page.stored_writes === page.writes; },
    stored: function (key) { return Module.ccall('glowwood_web_stored', 'string', ['string'], [key]); },
    scene: function () { return Module.ccall('glowwood_web_scene', 'string', [], []); },
    // Where the UI object `name` is, in the page's CSS pixels (null if none).
    find: function (name) {
      var at = Module.ccall('glowwood_web_find', 'string', ['string'], [name]);
      if (!at) return null;
      var xy = at.split(' ').map(Number);
      var box = canvas.getBoundingClientRect();
      return { x: box.left + xy[0] * box.width / canvas.width,
               y: box.top + xy[1] * box.height / canvas.height };
    },
    held: function (name) { return !!Module.ccall('glowwood_web_held', 'number', ['string'], [name]); },
    back: function () {
      Module.ccall('glowwood_web_back', null, ['number'], [1]);
      setTimeout(function () { Module.ccall('glowwood_web_back', null, ['number'], [0]); }, 50);
    },
    // The game has ended (its Quit, or the end of a replay): the page says so
    // and the next tap starts it again, at the start screen.
    ended: function (code) {
      page.over = true;
      persist();
      status.textContent = 'The game has ended. Tap to play again.';
      status.style.display = 'block';
      window.addEventListener('pointerdown', function () {
        location.href = location.pathname;
      }, { once: true });
    },
    over: false,
    persist: persist,
    // Milliseconds from the page's start to the game's first frame.
    firstFrame: null,
    // The game's frame times so far (the last 600): mean, 95th percentile, most.
    frameStats: function () {
      var sorted = frameTimes.slice().sort(function (a, b) { return a - b; });
      var n = sorted.length;
      if (!n) return null;
      var sum = sorted.reduce(function (a, b) { return a + b; }, 0);
      return { frames: n, mean: sum / n, p95: sorted[Math.min(n - 1, Math.floor(n * 0.95))],
               max: sorted[n - 1] };
    },
    syncError: function () { return lastSyncError; },
    ready: false
  };
  window.glowwood = page;

  return {
    canvas: canvas,
    preRun: [mountData],
    onRuntimeInitialized: function () { status.style.display = 'none'; },
    postRun: [function () {
      page.ready = true;
      watchBack();
      // The game's main loop asked for its first frame already; this one
      // comes right after it.
      raf(function () { page.firstFrame = performance.now(); });
    }],
    setStatus: function (text) { if (text) status.textContent = text; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); }
  };
})();
