// The reference runs in the browser: every run of cases.txt in a fresh instance of its program's
// module, the files of the run (samples, scripts, big.stl) in its in-memory file system, an empty
// line as the answer to the file prompt; returns the SHA-256 list in the form of pictures.sha256.
'use strict';
const log = (text) => { document.getElementById('log').textContent += text + '\n'; };

async function fetchBytes(path) {
  const response = await fetch(path);
  if (!response.ok) throw new Error('cannot fetch ' + path + ': ' + response.status);
  return new Uint8Array(await response.arrayBuffer());
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The compiled modules, made once: every run instantiates its own from them.
const compiled = {};
async function compiledModule(program) {
  if (!compiled[program]) compiled[program] = WebAssembly.compile(await fetchBytes(program + '.wasm'));
  return compiled[program];
}

// Every regular file under a folder of the module's file system, as [relative path, bytes].
function filesUnder(FS, dir, prefix, out) {
  for (const name of FS.readdir(dir)) {
    if (name === '.' || name === '..') continue;
    const path = dir + '/' + name;
    const mode = FS.stat(path).mode;
    if (FS.isDir(mode)) filesUnder(FS, path, prefix + name + '/', out);
    else if (FS.isFile(mode)) out.push([prefix + name, FS.readFile(path)]);
  }
  return out;
}

// The module factory of a program of the page's list (programs.js), its script loaded once.
const loaded = {};
function factoryOf(program) {
  const entry = velaroPrograms.find((candidate) => 'velaro-' + candidate.name === program);
  if (!entry) return Promise.reject(new Error('there is no program ' + program + ' on this page'));
  if (!loaded[program]) {
    loaded[program] = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = program + '.js';
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load ' + script.src));
      document.head.appendChild(script);
    });
  }
  return loaded[program].then(() => window[entry.factory]);
}

// One run: resolves with { status, stdout, stderr, files } when the program has ended.
function runOnce(program, args, data, folder) {
  return new Promise(async (resolve, reject) => {
    let module, factory;
    try {
      [module, factory] = await Promise.all([compiledModule(program), factoryOf(program)]);
    } catch (e) {
      reject(e);
      return;
    }
    // Standard output as a plain device, byte by byte, not the terminal the page's console is: the
    // programs write to a terminal otherwise than to a file.
    const stdout = [], stderr = [];
    let runtime = null;
    const input = [10];  // the empty line
    factory({
      arguments: args,
      noExitRuntime: false,
      stdin: () => (input.length ? input.shift() : null),
      stdout: (code) => { if (code !== null && code !== undefined) stdout.push(code); },
      stderr: (code) => { if (code !== null && code !== undefined) stderr.push(code); },
      instantiateWasm: (imports, success) => {
        WebAssembly.instantiate(module, imports).then((instance) => success(instance, module), reject);
        return {};
      },
      preRun: [(m) => {
        runtime = m;
        m.FS.mkdir('/work');
        for (const [name, bytes] of data) m.FS.writeFile('/work/' + name, bytes);
        m.FS.mkdir('/work/' + folder);
        m.FS.chdir('/work/' + folder);
      }],
      onExit: (status) => resolve({ status, stdout, stderr, files: filesUnder(runtime.FS, '/work/' + folder, '', []) }),
      onAbort: (what) => reject(new Error(program + ' ' + args.join(' ') + ' aborted: ' + what)),
    }).catch(reject);
  });
}

// What each run printed, by its folder's name (to show when a log differs).
const consoleTexts = {};

// All runs; the list sorted by name as `sort` sorts it in the C locale.
async function runAll() {
  const cases = (await (await fetch('data/cases.txt')).text()).split('\n')
    .filter((line) => line.trim() && !line.startsWith('#')).map((line) => line.trim().split(/\s+/));
  const names = ['torus.asc', 'icosphere.asc', 'scene.asc', 'torus.obj', 'torus.stl', 'torus-ascii.stl', 'torus.ply',
                 'torus.3ds', 'controls.script', 'views.script', 'random.script', 'big.stl'];
  const data = [];
  for (const name of names) data.push([name, await fetchBytes('data/' + name)]);
  const entries = [];
  const started = performance.now();
  for (const [folder, program, ...args] of cases) {
    const result = await runOnce(program, args, data, folder);
    if (result.status !== 0) {
      throw new Error(folder + ': ' + program + ' ended with ' + result.status + ': ' +
                      new TextDecoder().decode(new Uint8Array(result.stderr)));
    }
    const printed = new Uint8Array(result.stdout);
    consoleTexts[folder] = new TextDecoder().decode(printed);
    entries.push([folder + '.out', await sha256(printed)]);
    for (const [path, bytes] of result.files) {
      if (path.endsWith('.png')) entries.push([folder + '/' + path, await sha256(bytes)]);
    }
    log(folder + ': ' + result.files.length + ' pictures');
  }
  entries.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
  log('done in ' + Math.round(performance.now() - started) + ' ms');
  return entries.map(([name, hash]) => hash + '  ' + name).join('\n') + '\n';
}

// The time of one run in milliseconds, from the module's start to its end (for the benchmarks).
async function timeRun(program, args, names) {
  const data = [];
  for (const name of names) data.push([name, await fetchBytes('data/' + name)]);
  await Promise.all([compiledModule(program), factoryOf(program)]);
  const started = performance.now();
  const result = await runOnce(program, args, data, 'bench');
  if (result.status !== 0) throw new Error(program + ' ended with ' + result.status);
  return performance.now() - started;
}
