// The page around the viewer: the choices, the file chooser and drop, the frame each run lives in
// (so that a crash ends that frame only), the console's messages and the pictures' downloads.
'use strict';
const $ = (id) => document.getElementById(id);
const stage = $('stage');
const consoleView = $('console');
// The console under the picture (console_view.js): the page's own lines and the program's output;
// a long session keeps the last few thousand lines.
const consoleLines = makeConsoleView(consoleView, 4000);
let frame = $('run');
let chosenFile = null;  // { name, files: [{ name, bytes }] } (dropped_files.js) or null for the box scene
let running = false;

// The page's choices that only some programs take: a list #ID in a label marked data-choice="ID",
// passed as --ID VALUE when it is not its first entry (the program's own default).
const choiceLabels = Array.from(document.querySelectorAll('[data-choice]'));
const pageChoices = choiceLabels.map((label) => label.dataset.choice);

// The programs of this build (programs.js), in the list in their order; the first is chosen unless
// the address names another.
const programs = window.velaroPrograms;
const programNamed = (name) => programs.find((program) => program.name === name);
for (const program of programs) {
  const option = document.createElement('option');
  option.value = program.name;
  option.textContent = program.title;
  $('program').appendChild(option);
  for (const id of program.choices.filter((id) => !pageChoices.includes(id))) {
    say('velaro-' + program.name + ' takes the choice "' + id + '", which this page does not offer.', 'error');
  }
  program.choices = program.choices.filter((id) => pageChoices.includes(id));
}

// Choices may come in the address: ?program=mono&glasses=red-cyan&fit=--fit
const query = new URLSearchParams(location.search);
const unknownProgram = query.has('program') && !programNamed(query.get('program')) ? query.get('program') : null;
for (const id of ['program', 'fit', ...pageChoices]) {
  if (query.has(id) && !(id === 'program' && unknownProgram !== null)) $(id).value = query.get(id);
}

function say(text, kind) { consoleLines.line(text, kind); }

function setStatus(text) { $('status').textContent = text; }

// A run that has ended: its last picture stays in the frame, with a button that starts again.
function showEnded(status) {
  setStatus(status);
  $('again').hidden = false;
  $('again').focus();
}

// The frame: the largest rectangle of the picture's shape (320 x 200, square pixels) the stage
// holds, in whole CSS pixels.
function layout() {
  const width = stage.clientWidth, height = stage.clientHeight;
  const w = Math.max(80, Math.floor(Math.min(width, (height * 8) / 5)));
  const h = Math.floor((w * 5) / 8);
  frame.style.width = w + 'px';
  frame.style.height = h + 'px';
}
window.addEventListener('resize', layout);

function argumentsOfRun() {
  const program = $('program').value;
  const args = [];
  for (const id of programNamed(program).choices) {
    const list = $(id);
    if (list.value !== list.options[0].value) args.push('--' + id, list.value);
  }
  if ($('fit').value) args.push($('fit').value);
  if (chosenFile) args.push(chosenFile.name);
  return { program, args };
}

// A run: a new frame, which loads the program and runs it with the current choices.
function startRun() {
  $('again').hidden = true;
  const fresh = document.createElement('iframe');
  fresh.id = 'run';
  fresh.title = 'the viewer';
  frame.replaceWith(fresh);
  frame = fresh;
  layout();
  const { program, args } = argumentsOfRun();
  for (const label of choiceLabels) {
    label.style.display = programNamed(program).choices.includes(label.dataset.choice) ? '' : 'none';
  }
  say('velaro-' + program + (args.length ? ' ' + args.join(' ') : '') + (chosenFile ? '' : '   (box scene)'), 'command');
  setStatus('loading…');
  running = true;
  frame.dataset.program = program;
  frame.dataset.args = JSON.stringify(args);
  frame.src = 'run.html';
}

function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

window.addEventListener('message', (event) => {
  if (event.origin !== location.origin || event.source !== frame.contentWindow) return;
  const m = event.data;
  switch (m.type) {
    case 'ready': {
      const files = chosenFile ? chosenFile.files : [];
      frame.contentWindow.postMessage({ type: 'start', program: frame.dataset.program,
                                        args: JSON.parse(frame.dataset.args), files }, location.origin);
      break;
    }
    case 'started':
      // Since the page began to load: what the load-time benchmark reads.
      if (window.velaroFirstStart === undefined) window.velaroFirstStart = performance.now();
      setStatus(chosenFile ? chosenFile.name : 'box scene');
      frame.focus();
      frame.contentWindow.postMessage({ type: 'focus' }, location.origin);
      break;
    case 'output': consoleLines.write(m.text); break;
    case 'printErr': say(m.text, 'error'); break;
    case 'picture': download(m.name, m.bytes); break;
    case 'dragging': stage.classList.add('dragging'); break;
    case 'dropped': stage.classList.remove('dragging'); useFiles(m.files); break;
    case 'exit':
      running = false;
      if (m.importStopped && chosenFile) {
        importStopped();
        break;
      }
      say('velaro-' + frame.dataset.program + ' ended (exit code ' + m.code + ').', 'ended');
      showEnded('ended');
      break;
    case 'crash':
      if (!running) break;
      running = false;
      say('The viewer stopped: ' + m.what, 'error');
      if (chosenFile) {
        say(chosenFile.name + ' could not be shown; the box scene instead.', 'error');
        chosenFile = null;
        startRun();
      } else {
        showEnded('stopped');
      }
      break;
  }
});

// An import stopped by Escape or the Stop button: the box scene, and why.
function importStopped() {
  say('The import of ' + chosenFile.name + ' was stopped; the box scene instead.', 'error');
  chosenFile = null;
  startRun();
}

// Several files (a drop, a choice, a folder) go side by side into the run's folder; the model of
// them is opened, and the console says which when there was a choice.
async function useFiles(fileList) {
  if (fileList.length === 0) return;
  const { model, files, notes } = await filesForRun(fileList);
  for (const note of notes) say(note);
  chosenFile = { name: model, files };
  startRun();
}

for (const id of ['file', 'folder']) {
  $(id).addEventListener('change', (e) => { useFiles(Array.from(e.target.files)); e.target.value = ''; });
}
$('box').addEventListener('click', () => { chosenFile = null; startRun(); });
$('stop').addEventListener('click', () => {
  if (running) frame.contentWindow.postMessage({ type: 'stop' }, location.origin);
});
$('again').addEventListener('click', (e) => { e.stopPropagation(); startRun(); });
$('save').addEventListener('click', () => {
  if (running) frame.contentWindow.postMessage({ type: 'save' }, location.origin);
});
for (const id of ['program', 'fit', ...pageChoices]) $(id).addEventListener('change', startRun);
stage.addEventListener('click', () => { if (!running) startRun(); });
// F12 also when the page around the picture has the focus, and Escape, which there stops an import
// (in the picture it is the viewer's own key).
document.addEventListener('keydown', (e) => {
  if (e.key === 'F12' && running) {
    e.preventDefault();
    frame.contentWindow.postMessage({ type: 'save' }, location.origin);
  } else if (e.key === 'Escape' && running) {
    frame.contentWindow.postMessage({ type: 'stop' }, location.origin);
  }
});

// Drag and drop anywhere on the page.
document.addEventListener('dragover', (e) => { e.preventDefault(); stage.classList.add('dragging'); });
document.addEventListener('dragleave', () => stage.classList.remove('dragging'));
document.addEventListener('drop', (e) => {
  e.preventDefault();
  stage.classList.remove('dragging');
  droppedFiles(e.dataTransfer).then(useFiles);
});

// A program the address names but this page does not have is said, and nothing is started: another
// program would show what was not asked for.
if (unknownProgram !== null) {
  say('There is no program velaro-' + unknownProgram + ' on this page; it has ' +
      programs.map((program) => 'velaro-' + program.name).join(', ') + '.', 'error');
  setStatus('choose a program');
  layout();
} else {
  startRun();
}
