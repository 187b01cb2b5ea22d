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
