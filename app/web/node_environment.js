// The node program reads the language variables of its process, as the Linux program
// does: Emscripten's environment has its own LANG (C.UTF-8) and none of the others.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  var names = ["LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"];
  for (var i = 0; i < names.length; i++) {
    if (names[i] in process.env) ENV[names[i]] = process.env[names[i]];
    else delete ENV[names[i]];
  }
});
