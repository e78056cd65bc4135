// The planner's boxes on the page, by the core's names for them: the
// command an input event in one makes, and each box laid out as the
// screen has it (its text, its label, shown or hidden, and the message
// about it, which marks it invalid and is tied to it as its description
// beside its hint).
import { box } from './context.js';
import { setHidden, setText } from './layout.js';

const ids = {
  form: 'WheelForm', pattern: 'Pattern', value: 'WheelValue', teeth: 'WheelTeeth', angle: 'PatternAngle',
  tilt: 'Tilt', unit: 'Unit', nominal: 'PlanNominal', tolerance: 'Tolerance', growth: 'Growth',
  decimals: 'Decimals', rows: 'RowsMode', from: 'RangeFrom', to: 'RangeTo', measured: 'MeasuredDiameter',
  counted: 'CountedTeeth', name: 'WheelName', lie: 'TeethLie',
};
const names = new Map(Object.entries(ids).map(([name, id]) => [id, name]));
// The rows' choice is a pair of radio buttons under one name.
const choices = () => document.querySelectorAll(`input[name=${ids.rows}]`);

// The command for an input event in `element`: the box's text now; null
// for an element that is no box of the planner.
export function setCommand(element) {
  const name = element.type === 'radio' ? names.get(element.name) : names.get(element.id);
  return name ? { action: 'set', box: name, text: element.value } : null;
}

// Each box's element: its labels, its hint (its description as the page
// has it) and the line of its message once there has been one; read once.
const parts = new Map();
function partsOf(element) {
  let found = parts.get(element);
  if (!found) {
    found = { labels: [...element.labels], hint: element.getAttribute('aria-describedby') ?? '', line: null };
    parts.set(element, found);
  }
  return found;
}

// The line of a box's message, made after the box the first time.
function problemLine(element, part) {
  if (!part.line) {
    part.line = document.createElement('p');
    part.line.id = `${element.id}Problem`;
    part.line.className = 'problem wide';
    part.line.hidden = true;
    element.after(part.line);
  }
  return part.line;
}

// The box marked invalid and described by its message (where there is
// one) and its hint.
function describe(element, part, message) {
  if (!message && !part.line) return;
  const line = problemLine(element, part);
  setText(line, message);
  setHidden(line, !message);
  const described = [message ? line.id : '', part.hint].filter(Boolean).join(' ');
  if ((element.getAttribute('aria-describedby') ?? '') !== described) {
    if (described) element.setAttribute('aria-describedby', described);
    else element.removeAttribute('aria-describedby');
  }
  if (message && element.getAttribute('aria-invalid') !== 'true') {
    element.setAttribute('aria-invalid', 'true');
    // A message that has just come for the box being typed in is brought
    // into view beside it.
    if (document.activeElement === element) line.scrollIntoView({ block: 'nearest' });
  } else if (!message && element.hasAttribute('aria-invalid')) {
    element.removeAttribute('aria-invalid');
  }
}

function writeText(element, text) {
  if (element.value === text) return;
  // A list keeps its choice where it offers no such value (the model says
  // why the text does not read).
  if (element.tagName === 'SELECT' && ![...element.options].some((option) => option.value === text)) return;
  element.value = text;
}

// The boxes as the screen shows them; `messages` the messages about a box
// by its name, beside the box's own problem.
export function showBoxes(boxes, messages) {
  for (const [name, id] of Object.entries(ids)) {
    const shown = boxes[name];
    if (!shown) continue;
    if (name === 'rows') {
      for (const choice of choices()) {
        if (choice.checked !== (choice.value === shown.text)) choice.checked = choice.value === shown.text;
      }
      continue;
    }
    const element = box(id);
    const part = partsOf(element);
    writeText(element, shown.text);
    if (shown.label) setText(part.labels[0], shown.label);
    setHidden(element, !shown.shown);
    for (const label of part.labels) setHidden(label, !shown.shown);
    describe(element, part, shown.shown ? shown.problem || messages.get(name) || '' : '');
  }
}
