// The page as the web host sees it: where a canvas lies on the screen, and the program's files.

// A canvas's client area on the screen: its place on the page, and the page's on the screen (the
// window's place, below its tool bars).
Module['lumavethScreenPlace'] = function (canvas) {
  var rect = canvas.getBoundingClientRect();
  return {
    x: Math.round(window.screenX + Math.max(0, (window.outerWidth - window.innerWidth) / 2) + rect.left),
    y: Math.round(window.screenY + Math.max(0, window.outerHeight - window.innerHeight) + rect.top),
    width: Math.round(rect.width),
    height: Math.round(rect.height)
  };
};

// The program's files in the page. The program runs in the page's memory file system, in the
// folder "/", with data/ packed beside it. A file the program puts into its working folder (its
// screenshots, written under a temporary name and renamed into place once whole) is handed to the
// person as a download of the same name. Its name stays in the folder, as on the desktop, for the
// program numbers its shots by the names there; its bytes leave the page's memory once handed
// over (the file is left empty).
//
// A browser takes only so many downloads a second from a page and drops the rest (Chromium: about
// 10; measured, 52 of 86 shots came through at 17 a second), and a download holds its bytes until
// it has them: the page hands over one download every handOverSpacing milliseconds and keeps at
// most heldFiles files waiting. A file written while as many wait takes the place of the newest
// one waiting, as the program's screen998.bmp is replaced once every name is taken: the person
// gets the first shots and the latest, and the page never holds more than heldFiles + 1 files.
Module['lumavethHeldFiles'] = 8;
Module['lumavethHandOverSpacing'] = 150;
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var waiting = [];  // {name, blob}, oldest first
  var handing = null;  // the timer while a download is being handed over
  Module['lumavethFilesWaiting'] = function () { return waiting.length; };

  function handOverNext() {
    handing = null;
    var file = waiting.shift();
    if (!file) return;
    var url = URL.createObjectURL(file.blob);
    var link = document.createElement('a');
    link.href = url;
    link.download = file.name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    if (Module['onFileWritten']) Module['onFileWritten'](file.name, file.blob.size);
    // The download has taken the bytes by the time the next one is handed over.
    handing = setTimeout(function () {
      URL.revokeObjectURL(url);
      handOverNext();
    }, Module['lumavethHandOverSpacing']);
  }

  var rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    var result = rename.apply(this, arguments);
    var path = PATH.normalize(newPath.charAt(0) === '/' ? newPath : FS.cwd() + '/' + newPath);
    var name = path.substring(path.lastIndexOf('/') + 1);
    if (path === '/' + name && typeof document !== 'undefined') {
      var file = {name: name, blob: new Blob([FS.readFile(path)], {type: 'application/octet-stream'})};
      FS.truncate(path, 0);
      if (waiting.length >= Module['lumavethHeldFiles']) {
        waiting[waiting.length - 1] = file;
      } else {
        waiting.push(file);
      }
      if (!handing) handOverNext();
    }
    return result;
  };
});
