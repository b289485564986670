// Downloads the game with one loading bar over the three files (the program, its JavaScript and its scene
// data), then starts it. The sizes come from sizes.json, written by the build: a server that compresses the
// files does not tell their full size.
"use strict";

var Module = {
  canvas: QuillanePage.canvas,
  arguments: QuillanePage.arguments,
  page: QuillanePage.services,
  preRun: [],
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  onAbort: function (what) { QuillanePage.showProblem("The game stopped: " + what + ". Reload the page to play again."); },
};

(function () {
  var fill = document.getElementById("loading-fill");
  var label = document.getElementById("loading-text");
  var sizes = {}, got = {};

  function progress() {
    var total = 0, have = 0;
    for (var name in sizes) { total += sizes[name]; have += Math.min(got[name] || 0, sizes[name]); }
    var share = total > 0 ? have / total : 0;
    fill.style.width = (share * 100).toFixed(1) + "%";
    label.textContent = share < 1 ? "Loading… " + Math.round(share * 100) + "%" : "Starting…";
  }

  function download(name) {
    return fetch(name).then(function (r) {
      if (!r.ok) throw new Error(name + ": " + r.status + " " + r.statusText);
      if (!r.body || !r.body.getReader) return r.arrayBuffer();
      var reader = r.body.getReader(), parts = [], length = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) return;
          parts.push(step.value);
          length += step.value.length;
          got[name] = length;
          progress();
          return next();
        });
      }
      return next().then(function () {
        var all = new Uint8Array(length), at = 0;
        parts.forEach(function (p) { all.set(p, at); at += p.length; });
        return all.buffer;
      });
    }).then(function (buffer) { got[name] = buffer.byteLength; progress(); return buffer; });
  }

  function start(wasm, data) {
    Module.wasmBinary = wasm;
    Module.getPreloadedPackage = function (name) { return /quillane\.data$/.test(name) ? data : null; };
    Module.preRun.push(function () {
      QuillaneStorage.beforeStart(function () {}, function () {
        QuillanePage.showProblem("Quillane is already open in another tab of this browser. Play there, or close it and reload this page.");
      });
    });
    var script = document.createElement("script");
    script.src = "quillane.js";
    script.onload = function () { got["quillane.js"] = sizes["quillane.js"] || 0; progress(); };
    script.onerror = function () { QuillanePage.showProblem("The game could not be loaded. Check the connection and reload."); };
    document.body.appendChild(script);
  }

  fetch("sizes.json", { cache: "no-cache" })
    .then(function (r) { return r.ok ? r.json() : {}; })
    .catch(function () { return {}; })
    .then(function (s) {
      sizes = s || {};
      progress();
      return Promise.all([download("quillane.wasm"), download("quillane.data")]);
    })
    .then(function (files) { start(files[0], files[1]); })
    .catch(function (e) {
      QuillanePage.showProblem("The game could not be loaded (" + e.message + "). Check the connection and reload.");
    });
})();
