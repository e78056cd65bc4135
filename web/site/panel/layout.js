// Laying out the planner's screen: texts and elements written only where
// they change, its tables' cells, a verdict's cell, the pager under a long
// list or table, and the hint that a table scrolls.
import { box } from './context.js';

// A verdict's mark, by the core's name for it.
export const marks = { precise: '\u2713', general: '\u2248', within: '\u2248', beyond: '\u2717', double: '\u2717' };

// A text written, and an element shown or hidden, only where it changes:
// what a keystroke leaves as it was costs the page no style or layout.
export function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}
export function setHidden(element, hidden) {
  if (element.hidden !== hidden) element.hidden = hidden;
}

// A table's body filled with `rows`, each { className, cells }, a cell
// { text, header, note, className, span }: a header cell is a row's head, a
// note a smaller line under its text. The rows and cells already there are
// kept and only what differs is written, so that a keystroke, which moves a
// few figures, lays out those and not the whole table.
export function fillRows(body, rows) {
  while (body.rows.length > rows.length) body.deleteRow(-1);
  rows.forEach(({ className = '', cells }, index) => {
    const row = body.rows[index] ?? body.insertRow();
    setAttribute(row, 'class', className);
    while (row.cells.length > cells.length) row.deleteCell(-1);
    cells.forEach((content, k) => fillCell(row, k, content));
  });
}

function fillCell(row, k, { text, header = false, note = '', className = '', span = 1 }) {
  let element = row.cells[k];
  const tag = header ? 'TH' : 'TD';
  if (element?.tagName !== tag) {
    const made = document.createElement(tag);
    if (header) made.scope = 'row';
    if (element) element.replaceWith(made);
    else row.append(made);
    element = made;
  }
  const [first, second] = element.childNodes;
  const noteShown = second?.textContent ?? '';
  if (first?.nodeType === Node.TEXT_NODE && element.childNodes.length <= 2 && noteShown === note) {
    if (first.data !== text) first.data = text;
  } else {
    element.replaceChildren(text);
    if (note) {
      const line = document.createElement('span');
      line.className = 'role';
      line.textContent = note;
      element.append(line);
    }
  }
  setAttribute(element, 'class', className);
  setAttribute(element, 'colspan', span === 1 ? '' : String(span));
}

// An attribute set to `value`, or left out where that is empty, as a cell
// made afresh has it.
function setAttribute(element, name, value) {
  if ((element.getAttribute(name) ?? '') === value) return;
  if (value) element.setAttribute(name, value);
  else element.removeAttribute(name);
}

// A verdict's cell: the verdict in words with its mark, coloured by the
// core's name for it.
export const verdictContent = (word, name) => ({ text: `${marks[name] ?? ''} ${word}`.trim(), className: `verdict-${name}` });

// The pager under a long list or table (the elements PREFIXPages,
// PREFIXPlace, PREFIXPrevious and PREFIXNext), from the screen's place of
// it: where the page shown lies in the whole; hidden where one page holds
// all.
export function showPlace(prefix, place) {
  setHidden(box(`${prefix}Pages`), !place.shown);
  setText(box(`${prefix}Place`), place.place);
  box(`${prefix}Previous`).disabled = !place.previous;
  box(`${prefix}Next`).disabled = !place.next;
}

// While the planner starts, work that reads the page's layout waits for the
// first frame, where the browser lays the page out in any case, and runs
// there once; before and after, it runs at once.
let waiting = null;
export const holdLayout = () => { waiting = new Set(); };
export function releaseLayout() {
  const work = waiting;
  waiting = null;
  requestAnimationFrame(() => work.forEach((job) => job()));
}
export function laidOut(job) {
  if (waiting) waiting.add(job);
  else job();
}

// A table wider than its place says that it scrolls. Where the browser
// reports changes of size, each scrolling region is marked when it or its
// table changes size, after the frame's layout, which the marking then
// reads without laying the page out again; a keystroke that rewrites a
// table pays for no layout of its own. Elsewhere each change marks them.
let watcher = null;
export function markOverflow() {
  if (!watcher && 'ResizeObserver' in window) {
    watcher = new ResizeObserver(markTables);
    for (const region of document.querySelectorAll('#Planning .scroll')) {
      watcher.observe(region);
      for (const content of region.children) watcher.observe(content);
    }
    return;
  }
  if (!watcher) laidOut(markTables);
}
function markTables() {
  for (const region of document.querySelectorAll('#Planning .scroll')) {
    const overflows = region.scrollWidth > region.clientWidth + 1;
    region.classList.toggle('overflows', overflows);
    const hint = region.nextElementSibling;
    if (hint?.classList.contains('scroll-hint') && hint.hidden === overflows) hint.hidden = !overflows;
  }
}
