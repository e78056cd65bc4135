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
  counted: 'CountedTeeth', name: 'WheelName',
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

// Where a box's message goes: a line of its own after the box.
function problemLine(element) {
  const id = `${element.id}Problem`;
  let line = box(id);
  if (!line) {
    line = document.createElement('p');
    line.id = id;
    line.className = 'problem wide';
    line.hidden = true;
    element.after(line);
  }
  return line;
}

// The box's element described by its message (where there is one) and its
// hint.
function describe(element, message) {
  if (element.dataset.hint === undefined) element.dataset.hint = element.getAttribute('aria-describedby') ?? '';
  const line = message || box(`${element.id}Problem`) ? problemLine(element) : null;
  if (line) {
    setText(line, message);
    setHidden(line, !message);
  }
  const described = [message ? line.id : '', element.dataset.hint].filter(Boolean).join(' ');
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
  // A list keeps its choice where it offers no such value (the model says
  // why the text does not read).
  if (element.tagName === 'SELECT' && ![...element.options].some((option) => option.value === text)) return;
  if (element.value !== text) element.value = text;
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
    writeText(element, shown.text);
    if (shown.label) setText(element.labels[0], shown.label);
    setHidden(element, !shown.shown);
    for (const label of element.labels) setHidden(label, !shown.shown);
    describe(element, shown.shown ? shown.problem || messages.get(name) || '' : '');
  }
}
