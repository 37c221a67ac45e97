// The files of a drop or of a file choice, folders opened to their files, and the one of them that is
// a model: the page puts them side by side in one folder, so that a model finds the files it names.
'use strict';

// Every file under a directory entry of a drop, its subfolders' too.
function filesOfEntry(entry) {
  if (entry.isFile) return new Promise((resolve) => entry.file((file) => resolve([file]), () => resolve([])));
  if (!entry.isDirectory) return Promise.resolve([]);
  const reader = entry.createReader();
  const all = [];
  // A folder's entries come in batches until an empty one; an error ends the folder with what came.
  return new Promise((resolve) => {
    const finish = async () => resolve((await Promise.all(all.map(filesOfEntry))).flat());
    const next = () => reader.readEntries((entries) => {
      if (entries.length === 0) return finish();
      all.push(...entries);
      next();
    }, finish);
    next();
  });
}

// The files a drop carries, folders opened. The entries are taken during the drop event itself,
// which is the only time the browser hands them out; their files are read afterwards.
function droppedFiles(dataTransfer) {
  const items = Array.from(dataTransfer.items || []).filter((item) => item.kind === 'file');
  const entries = items.map((item) => (item.webkitGetAsEntry ? item.webkitGetAsEntry() : null));
  if (entries.length === 0 || entries.some((entry) => entry === null)) {
    return Promise.resolve(Array.from(dataTransfer.files));
  }
  return Promise.all(entries.map(filesOfEntry)).then((lists) => lists.flat());
}

// A file's name in the page's folder: its own name without its folders, with no slash or blank.
function folderName(file) { return file.name.replace(/[\/\s]/g, '_'); }

// The extension of a name, lower case with its dot (".obj"); "" without one.
function lowerExtension(name) {
  const dot = name.lastIndexOf('.');
  return dot <= 0 ? '' : name.slice(dot).toLowerCase();
}

// The files read for a run: { model, files: [{ name, bytes }], notes: [text] }. The model is the file
// whose extension is a mesh format's (programs.js's velaroModelExtensions, from the format table);
// of several, the first by name; of none, the first file by name, which the program then reads
// and says what it is. Files of the same name from different folders are kept once.
async function filesForRun(fileList) {
  const byName = new Map();
  const notes = [];
  for (const file of fileList) {
    const name = folderName(file);
    if (byName.has(name)) {
      notes.push('Two files are named ' + name + '; the first is used.');
      continue;
    }
    byName.set(name, file);
  }
  const names = Array.from(byName.keys()).sort();
  const models = names.filter((name) => window.velaroModelExtensions.includes(lowerExtension(name)));
  let model = models.length ? models[0] : names[0];
  if (models.length > 1) {
    notes.push(models.length + ' of the files are models (' + models.join(', ') + '); opening ' + model + '.');
  } else if (models.length === 0 && names.length > 1) {
    notes.push('None of the files has the name of a model the viewer opens; opening ' + model + '.');
  }
  const files = await Promise.all(names.map(async (name) => ({ name, bytes: await byName.get(name).arrayBuffer() })));
  return { model, files, notes };
}
