// The console under the picture, showing a program's standard output as a terminal would.
// The program's log treats its standard output as a terminal: it shows the line being written now
// and then ("\r" and the line so far), rewrites the reader's percentage in place ("\r 59.9 %") and
// erases what a shorter text leaves standing ("ESC [ K"). Here a carriage return goes back to the
// start of the line, which the next text overwrites, and ESC [ K cuts the line at the cursor, so
// each line shows once and the percentage grows on one line, as in a terminal window.
'use strict';

// element: the <pre> that holds the lines; keep: how many lines a long session keeps.
function makeConsoleView(element, keep) {
  let open = null;   // the line being written (a span), or null when the next text starts a line
  let column = 0;    // the cursor within the open line
  let escape = null; // an escape sequence cut off at the end of the last text, or null

  function trim() {
    while (element.childNodes.length > keep) element.removeChild(element.firstChild);
    element.scrollTop = element.scrollHeight;
  }

  function newSpan(kind) {
    const span = document.createElement('span');
    if (kind) span.className = kind;
    element.appendChild(span);
    return span;
  }

  // The open line's text, without its line end.
  function openText() { return open === null ? '' : open.textContent.replace(/\n$/, ''); }

  function put(text) {
    if (open === null) {
      open = newSpan('');
      column = 0;
    }
    const old = openText();
    const before = old.length < column ? old + ' '.repeat(column - old.length) : old.slice(0, column);
    open.textContent = before + text + old.slice(column + text.length) + '\n';
    column += text.length;
  }

  // ESC [ params final: K erases from the cursor to the end of the line; the screen's clear and
  // the cursor's home (the terminal's clearing at start-up) leave the earlier runs' lines standing.
  function control(sequence) {
    if (sequence.endsWith('K') && open !== null) {
      open.textContent = openText().slice(0, column) + '\n';
    }
  }

  // Text as the program wrote it, in any pieces.
  function write(text) {
    let i = 0;
    if (escape !== null) {
      text = escape + text;
      escape = null;
    }
    while (i < text.length) {
      const c = text[i];
      if (c === '\n') {
        if (open === null) newSpan('').textContent = '\n';
        open = null;
        column = 0;
        i += 1;
      } else if (c === '\r') {
        column = 0;
        i += 1;
      } else if (c === '\x1b') {
        const match = /^\x1b\[[0-9;?]*[@-~]/.exec(text.slice(i, i + 16));
        if (match) {
          control(match[0]);
          i += match[0].length;
        } else if (/^\x1b(\[[0-9;?]*)?$/.test(text.slice(i))) {
          escape = text.slice(i);  // the rest comes with the next piece
          break;
        } else {
          i += 1;  // an escape this console does not know: dropped
        }
      } else {
        let end = i;
        while (end < text.length && !'\n\r\x1b'.includes(text[end])) end += 1;
        put(text.slice(i, end));
        i = end;
      }
    }
    trim();
  }

  // A whole line of the page's own (or of standard error), after the line being written.
  function line(text, kind) {
    open = null;
    column = 0;
    newSpan(kind).textContent = text + '\n';
    trim();
  }

  return { write, line };
}
