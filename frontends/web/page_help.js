// The page's text about the program chosen: its controls, as its F1 page lists them, and the formats
// it opens, both from the files the build writes from the program's own tables (page-help-NAME.js).
'use strict';
(() => {
  const chosen = () => document.getElementById('program').value;

  function show() {
    const help = (window.velaroHelp || {})[chosen()];
    if (!help) return;
    document.getElementById('controls').textContent = help.controls.join('\n');
    const formats = help.formats.map((format) => format.name + ' (' + format.extensions.join(' ') + ')');
    document.getElementById('formats').textContent =
      formats.slice(0, -1).join(', ') + ' and ' + formats[formats.length - 1];
  }

  for (const program of window.velaroPrograms) {
    const script = document.createElement('script');
    script.src = 'page-help-' + program.name + '.js';
    script.onload = () => { if (program.name === chosen()) show(); };
    document.head.appendChild(script);
  }
  document.getElementById('program').addEventListener('change', show);
})();
