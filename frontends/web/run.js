// One run of a program in its frame: starts the module with the arguments and files the page sends,
// and sends back what it prints, the pictures F12 saves, its exit and any crash.
'use strict';
const canvas = document.getElementById('canvas');
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
let runtime = null;

function post(type, more) {
  parent.postMessage(Object.assign({ type }, more), location.origin);
}

// What went wrong, in words: a C++ exception nothing caught reaches the page as its bare address
// ("Uncaught 4605240"), which says nothing to a person.
function inWords(what) {
  const text = String(what && what.message !== undefined ? what.message : what);
  if (/^(Uncaught )?(exception )?\d+$/i.test(text.trim())) return 'an error inside the program that it did not handle (a C++ exception)';
  return text;
}

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error('cannot load ' + src));
    document.head.appendChild(script);
  });
}

// A picture F12 saved: its bytes go to the page, which offers it as a download.
function sendPicture(path) {
  try {
    const bytes = runtime.FS.readFile(path);
    post('picture', { name: path.slice(path.lastIndexOf('/') + 1), bytes });
  } catch (e) {
    post('printErr', { text: 'cannot read ' + path + ': ' + e });
  }
}

async function start(message) {
  // Only a program of this page's list (programs.js) is started: another name is an error.
  const program = window.velaroPrograms.find((entry) => entry.name === message.program);
  if (!program) {
    post('crash', { what: 'there is no program velaro-' + message.program + ' on this page' });
    return;
  }
  try {
    await loadScript('velaro-' + program.name + '.js');
  } catch (e) {
    post('crash', { what: String(e) });
    return;
  }
  window[program.factory]({
    canvas,
    arguments: message.args,
    // The end of the input: a file prompt without a file name gives the box scene.
    stdin: () => null,
    print: (text) => {
      post('print', { text });
      const saved = 'Saved the picture as ';
      if (text.startsWith(saved)) sendPicture(text.slice(saved.length));
    },
    printErr: (text) => post('printErr', { text }),
    preRun: [(module) => {
      runtime = module;
      module.FS.mkdir('/work');
      for (const file of message.files) module.FS.writeFile('/work/' + file.name, new Uint8Array(file.bytes));
      module.FS.chdir('/work');
    }],
    // An import stopped (Escape, the page's Stop button) ends the viewer as Escape does; the page
    // then shows the box scene and says why.
    onExit: (code) => post('exit', { code, importStopped: Boolean(runtime && runtime.velaroImportStopped) }),
    onAbort: (what) => post('crash', { what: inWords(what) }),
  }).then(() => post('started', {}), (e) => post('crash', { what: inWords(e) }));
  canvas.focus();
}

// The page's Stop button, and Escape pressed on the page around the picture: while an import runs
// (sandbox/isolated_web.cpp), Escape as the viewer's keyboard sends it, which stops the import as
// it does on the desktop; without an import it does nothing.
function stopImport() {
  if (runtime && runtime.velaroImport) pressKey('Escape', 'Escape', 27);
}

// A key pressed for the page's buttons, as the keyboard would send it.
function pressKey(key, code, keyCode) {
  for (const type of ['keydown', 'keyup']) {
    window.dispatchEvent(new KeyboardEvent(type, { key, code, keyCode, which: keyCode, bubbles: true }));
  }
}

// F12 from the page's button: the key as the keyboard would send it.
function pressF12() { pressKey('F12', 'F12', 123); }

// The files dropped on the picture go to the page, which starts a run with them.
document.addEventListener('dragover', (e) => { e.preventDefault(); post('dragging', {}); });
document.addEventListener('drop', (e) => {
  e.preventDefault();
  droppedFiles(e.dataTransfer).then((files) => { if (files.length) post('dropped', { files }); });
});

window.addEventListener('error', (e) => post('crash', { what: inWords(e.error !== undefined && e.error !== null ? e.error : e.message || e) }));
window.addEventListener('unhandledrejection', (e) => post('crash', { what: inWords(e.reason) }));
window.addEventListener('message', (event) => {
  if (event.source !== parent || event.origin !== location.origin) return;
  if (event.data.type === 'start') start(event.data);
  else if (event.data.type === 'save') pressF12();
  else if (event.data.type === 'stop') stopImport();
  else if (event.data.type === 'focus') canvas.focus();
});
post('ready', {});
