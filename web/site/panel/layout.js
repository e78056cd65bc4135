// Laying out the panel's tables: their cells, a verdict's cell, the pager
// under a long list or table, and the hint that a table scrolls.
import { box } from './context.js';

// A verdict's mark, by the core's name for it.
export const marks = { precise: '\u2713', general: '\u2248', within: '\u2248', beyond: '\u2717', double: '\u2717' };

export function cell(row, content, header = false) {
  const element = document.createElement(header ? 'th' : 'td');
  if (header) element.scope = 'row';
  element.append(content);
  row.append(element);
  return element;
}

// A verdict in words with its mark, coloured by the core's name for it.
export function verdictCell(row, word, name) {
  const element = cell(row, `${marks[name] ?? ''} ${word}`.trim());
  element.className = `verdict-${name}`;
}

// The pager under a long list or table (the elements PREFIXPages,
// PREFIXPlace, PREFIXPrevious and PREFIXNext): where the page shown lies
// in the whole; hidden where one page holds all.
export function showPager(prefix, count, size, page, note = '') {
  const pages = Math.ceil(count / size);
  box(`${prefix}Pages`).hidden = pages <= 1;
  box(`${prefix}Place`).textContent = `Wheels ${page * size + 1} to ${Math.min((page + 1) * size, count)} of ${count}${note}.`;
  box(`${prefix}Previous`).disabled = page === 0;
  box(`${prefix}Next`).disabled = page >= pages - 1;
}

// The page `step` pages on, within the pages of `count` entries.
export const turned = (page, step, count, size) => Math.min(Math.max(page + step, 0), Math.ceil(count / size) - 1);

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
