// Saved settings live in the browser's IndexedDB: the settings folder is mounted on IDBFS and filled from it
// before main runs, then written back after every change to it and whenever the page is hidden.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The folder of the game's default settings path under emscripten's HOME (/home/web_user).
  var folder = '/home/web_user/.local/share/racer';
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('racer-settings');
  FS.syncfs(true, function (err) {
    if (err) console.warn('racer: the saved settings could not be read (' + err + '); starting without them');
    removeRunDependency('racer-settings');
  });

  var saving = false, again = false, scheduled = false;
  function save() {
    scheduled = false;
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn('racer: the settings could not be saved (' + err + ')');
      else Module['settingsSaves'] = (Module['settingsSaves'] || 0) + 1;
      if (again) { again = false; save(); }
    });
  }
  // Coalesced: one save after the game's current call returns, when every file of the write is in place.
  function schedule() {
    if (!scheduled) { scheduled = true; setTimeout(save, 0); }
  }
  function inFolder(path) { return typeof path === 'string' && path.indexOf(folder + '/') === 0; }
  var write = FS.write, unlink = FS.unlink, rename = FS.rename;
  FS.write = function (stream) {
    var n = write.apply(this, arguments);
    if (stream && inFolder(stream.path)) schedule();
    return n;
  };
  FS.unlink = function (path) { var r = unlink.apply(this, arguments); if (inFolder(path)) schedule(); return r; };
  FS.rename = function (from, to) { var r = rename.apply(this, arguments); if (inFolder(from) || inFolder(to)) schedule(); return r; };
  Module['saveSettings'] = save;
  window.addEventListener('pagehide', save);
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') save(); });
});
