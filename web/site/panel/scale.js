// The drawing of "Will it track?": the tracking diameters round the blank
// at the ends of a scale, their 4 % and 8 % bands and the tolerance's, and
// the blank as a marker, laid out from the core's fractions of the span
// (the check's "drawing"); every number on it is the core's text.
import { box } from './context.js';
import { laidOut } from './layout.js';

const svgNamespace = 'http://www.w3.org/2000/svg';

// The check drawn, or null: drawn again when the panel's width changes.
let drawn = null;
// The drawing's width as the browser last laid it out, where it reports
// changes of size (read after the frame's layout, so that a keystroke's
// drawing lays the page out no sooner than its frame does); null until
// then, when the drawing reads it when the page is laid out.
let laidWidth = null;
let watched = false;

function watchWidth(svg) {
  watched = true;
  if (!('ResizeObserver' in window)) return;
  new ResizeObserver(() => {
    const width = svg.clientWidth;
    if (width === laidWidth) return;
    laidWidth = width;
    draw();
  }).observe(svg);
}

// The check last drawn, as text: the same check at the same width is not
// drawn again (a keystroke that leaves the verdict as it was).
let drawnText = '';

export function drawScale(check = drawn) {
  const text = JSON.stringify(check);
  if (text === drawnText && laidWidth !== null) return;
  drawnText = text;
  drawn = check;
  if (!watched) watchWidth(box('Scale'));
  if (laidWidth === null) laidOut(draw);
  else draw();
}

function draw() {
  const check = drawn;
  const svg = box('Scale');
  const title = box('ScaleTitle');
  svg.replaceChildren(title);
  if (!check) return;
  const width = Math.max((laidWidth ?? svg.clientWidth) || 0, 260);
  const height = 120;
  svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
  const left = 48, right = width - 48, axis = 62;
  const x = (fraction) => left + Math.min(Math.max(fraction, 0), 1) * (right - left);
  // Drawn apart from the page, then put into it at once.
  const drawing = document.createDocumentFragment();
  const add = (name, attributes, content) => {
    const element = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (content !== undefined) element.textContent = content;
    drawing.append(element);
    return element;
  };
  const { around, drawing: fractions, verdictName, marker: markerLabel } = check;
  const ends = around.length === 2 ? [0, 1] : [1];
  for (const end of ends) {
    const band = (half, klass, top, bottom) => {
      const from = x(end - half), to = x(end + half);
      add('rect', { class: klass, x: from, y: top, width: Math.max(to - from, 0), height: bottom - top });
    };
    band(fractions.generalBand, 'band-general', axis - 14, axis + 14);
    band(fractions.preciseBand, 'band-precise', axis - 14, axis + 14);
    band(fractions.toleranceBand, 'band-tolerance', axis - 19, axis + 19);
  }
  add('line', { class: 'axis', x1: left, y1: axis, x2: right, y2: axis });
  around.forEach(({ crestsText, diameter }, index) => {
    const at = x(ends[index]);
    add('line', { class: 'tick', x1: at, y1: axis - 20, x2: at, y2: axis + 20 });
    add('text', { x: at, y: axis + 36, 'text-anchor': 'middle' }, diameter);
    add('text', { x: at, y: axis + 52, 'text-anchor': 'middle' }, crestsText);
  });
  const marker = x(fractions.blankAt);
  const group = document.createElementNS(svgNamespace, 'g');
  group.setAttribute('class', `verdict-${verdictName}`);
  drawing.append(group);
  const line = add('line', { class: 'blank', x1: marker, y1: 22, x2: marker, y2: axis + 14 });
  const head = add('path', { class: 'blank-head', d: `M${marker - 7} 14 L${marker + 7} 14 L${marker} 24 Z` });
  const label = add('text', { x: marker, y: 10, 'text-anchor': 'middle', 'font-weight': '700' }, markerLabel);
  group.append(line, head, label);
  svg.append(drawing);
  // The label kept whole inside the drawing, however near an end the marker:
  // measured once it is in the page (which lays the page out then) only
  // where it might reach an end, at 13 px no character being 14 wide.
  if (Math.min(marker, width - marker) < markerLabel.length * 7 + 2) {
    const half = Math.min(label.getComputedTextLength() / 2 + 2, width / 2);
    label.setAttribute('x', Math.min(Math.max(marker, half), width - half));
  }
}
