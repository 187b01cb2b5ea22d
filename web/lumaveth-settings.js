// Settings from the page's address: index.html?width=640&height=480&fullscreen=n&language=1 starts
// the program with those lines as its data/init.txt, one key=value line for each of the query's
// parameters, in order, read by the program's own reader with its own rules (blanks dropped, keys
// not case-sensitive, unknown keys skipped, a line longer than 99 characters read in pieces).
// Without a query the file packed with the page stays. The query reaches nothing but that text.
'use strict';
(function () {
  // The text of data/init.txt for a query string (location.search, with or without its '?'), or
  // null when it has no parameter. Keys and values are percent-decoded by URLSearchParams; a
  // malformed escape (%zz) stays as it was written. Each parameter is exactly one line:
  // - a key holding '=' or a line break names no key the reader knows; written as it is, the
  //   reader would see the part before the '=' as a key (or a second line), so the parameter is
  //   skipped, as the reader skips unknown keys;
  // - a value ends at its first line break, as the reader's line does; the rest could only be
  //   read as a line of its own.
  function settingsText(search) {
    const parameters = [...new URLSearchParams(search)];
    if (parameters.length === 0) return null;
    const lines = [];
    for (const [key, value] of parameters) {
      if (/[=\r\n]/.test(key)) continue;
      lines.push(key + '=' + value.split(/[\r\n]/, 1)[0] + '\n');
    }
    return lines.join('');
  }

  const text = settingsText(location.search);
  if (text === null) return;
  const Module = window.Module = window.Module || {};
  const initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    // The packed data/ is in the page's memory file system by now, and main has not run yet.
    Module.FS.writeFile('/data/init.txt', text);
    if (initialized) initialized();
  };
})();
