// The page without the network: once the program has drawn its first frame, the page's service
// worker (lumaveth-worker.js) is registered; it keeps the page's files in a cache of this build, so
// that the page opens offline after the first visit, and takes a new build when one is served.
'use strict';
(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const Module = window.Module = window.Module || {};
  let registered = false;
  const register = () => {
    if (registered) return;
    registered = true;
    // The worker's script is always asked of the server, whatever its caching headers, so that a
    // new build is found at the next visit.
    navigator.serviceWorker.register('lumaveth-worker.js', {updateViaCache: 'none'}).catch((error) => {
      console.warn('Lumaveth: no offline copy of the page:', error.message);
    });
  };
  const presented = Module.onFramePresented;
  Module.onFramePresented = function () {
    if (presented) presented();
    // After the first frame, so that fetching the files for the cache does not slow the start.
    if (!registered) setTimeout(register, 0);
  };
  // A program that ends before drawing (its message boxes) still leaves the page cached.
  window.addEventListener('load', () => setTimeout(register, 3000));
})();
