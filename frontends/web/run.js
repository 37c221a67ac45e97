// One run of a program in its frame: starts the module with the arguments and files the page sends,
// and sends back what it prints, the pictures F12 saves, its exit and any crash.
'use strict';
const canvas = document.getElementById('canvas');
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
let runtime = null;
let sendOutput = () => {};  // sends the standard output held back (terminalOutput)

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

// The program's standard output as a terminal gets it: every byte as it is written, not only whole
// lines (the console's line so far, the reader's percentage rewritten in place after a carriage
// return), sent to the page in pieces; the page's console shows them as a terminal does. A line
// "Saved the picture as PATH" sends that picture. Returns the function that sends what is held.
function terminalOutput(module) {
  const tty = module.FS.getStream(1).tty;
  const decoder = new TextDecoder();
  let held = [];
  let line = [];
  let timer = null;
  const send = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    if (held.length === 0) return;
    post('output', { text: decoder.decode(new Uint8Array(held), { stream: true }) });
    held = [];
  };
  const endOfLine = () => {
    const text = new TextDecoder().decode(new Uint8Array(line));
    line = [];
    const saved = 'Saved the picture as ';
    const at = text.lastIndexOf(saved);
    if (at >= 0) {
      send();
      sendPicture(text.slice(at + saved.length));
    }
  };
  tty.ops = {
    put_char: (unused, byte) => {
      if (byte === null || byte === 0) return;
      held.push(byte);
      // The line's last stretch since a carriage return is all a saved picture's line needs.
      if (byte === 10) endOfLine();
      else if (byte === 13) line = [];
      else line.push(byte);
      // Sent when the program gives the browser its turn, or when much is held.
      if (held.length >= 65536) send();
      else if (timer === null) timer = setTimeout(send, 0);
    },
    flush: send,
  };
  return send;
}

// The last picture stays when the program ends. Escape ends it by closing the display, which
// leaves the canvas blank and then sizes it to nothing, so the picture is copied as Escape goes down
// (before the program sees the key) into a canvas of its own, which takes the canvas's place once
// the program has ended. The drawing buffer is kept between frames (preserveDrawingBuffer) so that
// it can be copied then.
const lastPicture = document.createElement('canvas');
lastPicture.id = 'last-picture';
let pictureCopied = false;
function keepLastPicture() {
  const getContext = canvas.getContext.bind(canvas);
  canvas.getContext = (type, attributes) =>
    getContext(type, /webgl/.test(type) ? Object.assign({}, attributes, { preserveDrawingBuffer: true }) : attributes);
  window.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape' || canvas.width === 0 || canvas.height === 0) return;
    lastPicture.width = canvas.width;
    lastPicture.height = canvas.height;
    lastPicture.getContext('2d').drawImage(canvas, 0, 0);
    pictureCopied = true;
  }, true);
}
keepLastPicture();
function showLastPicture() {
  if (!pictureCopied || lastPicture.isConnected) return;
  canvas.before(lastPicture);
  canvas.style.display = 'none';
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
    // Standard error stays line by line; what standard output holds goes first, as written.
    printErr: (text) => {
      sendOutput();
      post('printErr', { text });
    },
    preRun: [(module) => {
      runtime = module;
      module.FS.mkdir('/work');
      for (const file of message.files) module.FS.writeFile('/work/' + file.name, new Uint8Array(file.bytes));
      module.FS.chdir('/work');
    }],
    onRuntimeInitialized: () => { sendOutput = terminalOutput(runtime); },
    // An import stopped (Escape, the page's Stop button) ends the viewer as Escape does; the page
    // then shows the box scene and says why.
    onExit: (code) => {
      sendOutput();
      showLastPicture();
      post('exit', { code, importStopped: Boolean(runtime && runtime.velaroImportStopped) });
    },
    onAbort: (what) => {
      sendOutput();
      post('crash', { what: inWords(what) });
    },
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
