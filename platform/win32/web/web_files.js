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
// screenshots, written under a temporary name and renamed into place once whole) is kept there as
// on the desktop and handed to the person as a download of the same name.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    var result = rename.apply(this, arguments);
    var path = PATH.normalize(newPath.charAt(0) === '/' ? newPath : FS.cwd() + '/' + newPath);
    var name = path.substring(path.lastIndexOf('/') + 1);
    if (path === '/' + name && typeof document !== 'undefined') {
      var bytes = FS.readFile(path);
      var url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.hidden = true;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      if (Module['onFileWritten']) Module['onFileWritten'](name, bytes.length);
    }
    return result;
  };
});
