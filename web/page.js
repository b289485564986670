// The page around the game: the canvas laid out at a phone's proportions, touches kept from scrolling and
// zooming the page, sound let out at the first touch, the back gesture as the game's back key, and the
// services the game asks the page for (Module.page): a new tab, the share sheet, the clipboard, the screen
// wake lock, the storage. window.quillane is the hook tests and benchmarks read the game through.
"use strict";

var QuillanePage = (function () {
  var canvas = document.getElementById("canvas");
  var started = performance.now();
  var hook = (window.quillane = { events: [], firstFrameMs: null, shared: [], opened: [] });

  // ---- layout: the whole screen up to 9:16, wider screens letterboxed ----
  var kWidest = 9 / 16;
  function layout() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var w = vw / vh > kWidest ? Math.round(vh * kWidest) : vw;
    document.documentElement.style.setProperty("--game-width", w + "px");
    document.documentElement.style.setProperty("--game-height", vh + "px");
  }
  layout();
  window.addEventListener("resize", layout);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", layout);

  // ---- the page stays still under the fingers ----
  function still(e) { e.preventDefault(); }
  ["touchmove", "gesturestart", "gesturechange", "dblclick", "contextmenu", "selectstart"].forEach(function (t) {
    document.addEventListener(t, still, { passive: false });
  });

  // ---- sound: browsers hold audio until the player touches the page ----
  var contexts = [];
  var NativeContext = window.AudioContext || window.webkitAudioContext;
  if (NativeContext) {
    var Tracked = function (options) {
      var c = new NativeContext(options);
      contexts.push(c);
      return c;
    };
    Tracked.prototype = NativeContext.prototype;
    window.AudioContext = Tracked;
    if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  }
  // A hidden tab gets no frames, so the game cannot pause its sound itself: the page holds it until the tab
  // shows again (the game then pauses the run for the lost focus).
  var heldForHiding = [];
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") {
      heldForHiding = contexts.filter(function (c) { return c.state === "running"; });
      heldForHiding.forEach(function (c) { c.suspend().catch(function () {}); });
    } else {
      heldForHiding.forEach(function (c) { c.resume().catch(function () {}); });
      heldForHiding = [];
    }
  });
  function letSoundOut() {
    contexts.forEach(function (c) { if (c.state !== "running" && c.state !== "closed") c.resume().catch(function () {}); });
  }

  // ---- the back gesture: a history entry of our own, taken back each time it is used ----
  var trapping = false;
  function trapBack() {
    if (trapping || ended) return;
    trapping = true;
    history.pushState({ quillane: true }, "");
  }
  window.addEventListener("popstate", function () {
    if (!trapping || ended) return;
    if (Module._quillane_back) Module._quillane_back();
    history.pushState({ quillane: true }, "");
  });

  // Browsers count these as the player's own gestures (a touch's start does not count in every one).
  ["pointerup", "touchend", "keydown", "click"].forEach(function (t) {
    document.addEventListener(t, function () { letSoundOut(); trapBack(); canvas.focus(); }, { capture: true, passive: true });
  });

  // ---- the services the game asks for ----
  var toastTimer = 0;
  function toast(text) {
    var t = document.getElementById("toast");
    t.textContent = text;
    t.classList.add("shown");
    clearTimeout(toastTimer);
    toastTimer = setTimeout(function () { t.classList.remove("shown"); }, 2600);
  }

  function legacyCopy(text) {
    var area = document.createElement("textarea");
    area.value = text;
    area.setAttribute("readonly", "");
    area.style.position = "fixed";
    area.style.opacity = "0";
    document.body.appendChild(area);
    area.select();
    var ok = false;
    try { ok = document.execCommand("copy"); } catch (e) { ok = false; }
    document.body.removeChild(area);
    return ok;
  }

  function copy(text, note) {
    var done = function () { if (note) toast(note); };
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(text).then(done, function () { if (legacyCopy(text)) done(); });
    } else if (legacyCopy(text)) {
      done();
    }
  }

  function share(title, text) {
    var onClipboard = function () {
      hook.shared.push({ title: title, text: text, via: "clipboard" });
      copy(text, "The challenge is on your clipboard");
    };
    if (!navigator.share) { onClipboard(); return; }
    hook.shared.push({ title: title, text: text, via: "share sheet" });
    navigator.share({ title: title, text: text }).catch(function (e) {
      if (!e || e.name !== "AbortError") onClipboard();  // the player closing the sheet is not a failure
    });
  }

  function open(url) {
    hook.opened.push(url);
    window.open(url, "_blank", "noopener");
  }

  var wakeLock = null, wantAwake = false;
  function keepScreenOn(on) {
    wantAwake = on;
    if (!navigator.wakeLock) return;
    if (!on) { if (wakeLock) wakeLock.release().catch(function () {}); wakeLock = null; return; }
    if (!wakeLock && document.visibilityState === "visible")
      navigator.wakeLock.request("screen").then(function (l) {
        wakeLock = l;
        l.addEventListener("release", function () { wakeLock = null; });
      }).catch(function () {});
  }
  document.addEventListener("visibilitychange", function () {
    if (wantAwake && document.visibilityState === "visible") keepScreenOn(true);
  });

  var ended = false;
  function event(name) {
    hook.events.push(name);
    if (name === "first-frame") {
      hook.firstFrameMs = performance.now() - started;
      document.getElementById("loading").hidden = true;
      console.info("quillane: first frame");
    } else if (name === "stopped") {
      ended = true;
      if (trapping) { trapping = false; history.back(); }
      document.getElementById("ended").hidden = false;
    }
  }
  document.getElementById("again").addEventListener("click", function () { location.reload(); });

  // A link's ?seed=N plays the track of that seed.
  function gameArguments() {
    var seed = new URLSearchParams(location.search).get("seed");
    if (seed === null) return [];
    if (/^[0-9]{1,9}$/.test(seed) && Number(seed) >= 1) return ["--track-seed", String(Number(seed))];
    console.warn("quillane: ?seed= takes a whole number from 1 to 999999999; playing a new track instead");
    return [];
  }

  function showProblem(text) {
    document.getElementById("loading").hidden = false;
    document.getElementById("loading-text").textContent = text;
    document.querySelector("#loading .bar").hidden = true;
  }

  hook.dump = function (label) {
    if (!Module.calledRun) return null;
    return JSON.parse(Module.ccall("quillane_dump", "string", ["string"], [label || ""]));
  };
  hook.frameMs = function () { return Module._quillane_frame_ms ? Module._quillane_frame_ms() : 0; };
  hook.storageIdle = function () { return QuillaneStorage.idle(); };
  hook.audioStates = function () { return contexts.map(function (c) { return c.state; }); };

  return {
    canvas: canvas,
    arguments: gameArguments(),
    showProblem: showProblem,
    services: { event: event, open: open, share: share, copy: function (t) { copy(t, null); },
                flushStorage: function () { QuillaneStorage.flush(); }, keepScreenOn: keepScreenOn },
  };
})();
