// The game's lasting storage: the preference store's folder /prefs lives in the browser's IndexedDB. It is
// read back before the game starts, and copied out after every write the game makes (Module.page.flushStorage).
// One tab at a time holds it, as one copy of the game holds its store on the desktop.
"use strict";

var QuillaneStorage = (function () {
  var folder = "/prefs";
  var syncing = false, again = false, waiting = [];

  function fs() { return Module.FS || FS; }

  function settled() {
    var w = waiting;
    waiting = [];
    w.forEach(function (resolve) { resolve(); });
  }

  // A write that comes while a copy runs is copied right after it: the last state always goes out.
  function flush() {
    if (syncing) { again = true; return; }
    syncing = true;
    fs().syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("quillane: could not keep the preferences in the browser's storage:", err);
      if (again) { again = false; flush(); } else settled();
    });
  }

  // Resolves once every write so far is in the browser's storage.
  function idle() {
    if (!syncing && !again) return Promise.resolve();
    return new Promise(function (resolve) { waiting.push(resolve); });
  }

  function dependency(name, add) {
    var f = add ? (Module.addRunDependency || addRunDependency) : (Module.removeRunDependency || removeRunDependency);
    f(name);
  }

  function mountAndRead() {
    var f = fs();
    f.mkdir(folder);
    f.mount(f.filesystems.IDBFS, {}, folder);
    dependency("prefs", true);
    f.syncfs(true, function (err) {
      if (err) console.warn("quillane: the browser's storage could not be read; starting with none:", err);
      dependency("prefs", false);
    });
  }

  // Runs before the game's main(): takes the tab's hold on the store, then reads the store back.
  function beforeStart(onTaken, onHeldElsewhere) {
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    if (!(navigator.locks && navigator.locks.request)) { mountAndRead(); onTaken(); return; }
    dependency("store-lock", true);
    navigator.locks.request("quillane-store", { ifAvailable: true }, function (lock) {
      if (!lock) { onHeldElsewhere(); return undefined; }  // the game does not start in this tab
      mountAndRead();
      dependency("store-lock", false);
      onTaken();
      return new Promise(function () {});  // held as long as the tab is open
    }).catch(function () { mountAndRead(); dependency("store-lock", false); onTaken(); });
  }

  // A tab that goes away copies out what is left.
  window.addEventListener("pagehide", function () { if (Module.calledRun) flush(); });

  return { beforeStart: beforeStart, flush: flush, idle: idle };
})();
