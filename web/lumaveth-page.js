// The page around the program: its status (loading, running, ended with which exit code), the
// way to start it again, and the times and frame counts the page can tell.
'use strict';
(function () {
  const statusText = document.getElementById('lumaveth-status-text');
  const restart = document.getElementById('lumaveth-restart');
  const page = {opened: performance.now(), started: null, firstFrame: null, frames: 0, exitCode: null,
                files: []};
  window.lumavethPage = page;
  restart.addEventListener('click', () => location.reload());

  function ended(text) {
    statusText.textContent = text;
    restart.hidden = false;
    restart.focus();
  }

  // A Module the page was given before this script (by whoever embeds it) keeps its own settings.
  const Module = window.Module = window.Module || {};
  Module.print = Module.print || ((text) => console.log(text));
  Module.printErr = Module.printErr || ((text) => console.warn(text));
  const initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    page.started = performance.now();
    statusText.textContent = 'Running.';
    if (initialized) initialized();
  };
  // The program's code is compiled while lumaveth.js is still on its way, and instantiated once it
  // is there. Where the server gives it another type than application/wasm it is compiled from
  // its bytes; code that cannot be compiled stops the page as the runtime's own loader would.
  if (!Module.instantiateWasm && typeof WebAssembly === 'object' &&
      typeof WebAssembly.compileStreaming === 'function') {
    const code = WebAssembly.compileStreaming(fetch('lumaveth.wasm', {credentials: 'same-origin'}))
      .catch(() => fetch('lumaveth.wasm', {credentials: 'same-origin'})
        .then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
    Module.instantiateWasm = function (imports, receive) {
      code.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((error) => Module.onAbort('its code could not be loaded (' + error + ')'));
      return {};
    };
  }
  Module.onFramePresented = function () {
    if (page.frames++ === 0) page.firstFrame = performance.now();
  };
  Module.onFileWritten = function (name, size) { page.files.push({name, size}); };
  Module.onExit = function (code) {
    page.exitCode = code;
    ended('Lumaveth ended with exit code ' + code + (code === 0 ? '.' : ' (a failure).'));
  };
  Module.onAbort = function (what) {
    page.exitCode = page.exitCode === null ? 1 : page.exitCode;
    ended('Lumaveth stopped: ' + what);
  };
})();
