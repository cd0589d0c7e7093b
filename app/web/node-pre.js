// The driver under node: the program sees the caller's environment (ZUZOD_ASSETS, HOME, TZ),
// as the desktop program does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
