// The page's menu of samples (samples.js, written by the build from samples/, which the site serves):
// the one chosen is fetched from the site and opened as a file of the user's would be.
'use strict';
(() => {
  const menu = document.getElementById('sample');
  for (const name of window.velaroSamples) {
    const option = document.createElement('option');
    option.value = name;
    option.textContent = name;
    menu.appendChild(option);
  }
  menu.addEventListener('change', async () => {
    const name = menu.value;
    menu.value = '';
    if (!name) return;
    try {
      const response = await fetch('samples/' + encodeURIComponent(name));
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      useFiles([new File([await response.blob()], name)]);
    } catch (e) {
      say('The sample ' + name + ' could not be fetched: ' + e.message, 'error');
    }
  });
})();
