// The importer's worker: runs the importer's module (velaro-import.js) once, on copies of the model's
// folder, and sends its framed messages, its printed lines and its end to the viewer's frame, which
// ends the worker when it stops or runs out of time.
'use strict';

function crashed(what) {
  const text = String(what && what.message !== undefined ? what.message : what);
  // A C++ exception nothing caught arrives as its bare address.
  postMessage({ type: 'crash', what: /^\d+$/.test(text.trim()) ? 'a C++ exception it did not handle' : text });
}

self.addEventListener('error', (e) => { e.preventDefault(); crashed(e.error !== undefined && e.error !== null ? e.error : e.message); });
self.addEventListener('unhandledrejection', (e) => crashed(e.reason));

self.onmessage = (event) => {
  const request = event.data;
  self.onmessage = null;  // one import a worker
  importScripts(request.program + '.js');
  const factory = 'createVelaro' + request.program.slice('velaro-'.length, 'velaro-'.length + 1).toUpperCase() +
                  request.program.slice('velaro-'.length + 1);
  self[factory]({
    arguments: request.args,
    print: (text) => postMessage({ type: 'print', text }),
    printErr: (text) => postMessage({ type: 'print', text }),
    preRun: [(module) => {
      module.FS.mkdirTree(request.folder);
      for (const file of request.files) module.FS.writeFile(request.folder + '/' + file.name, file.bytes);
      module.FS.mkdirTree(request.cwd);
      module.FS.chdir(request.cwd);
    }],
    onExit: (code) => postMessage(code === 0 ? { type: 'end' } : { type: 'crash', what: 'it ended with exit code ' + code }),
    onAbort: (what) => crashed(what),
  }).catch(crashed);
};
