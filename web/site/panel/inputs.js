// The panel's inputs: their texts by name, as the core's requests take
// them, and kept in the page's address (a link or bookmark opens the same
// answer, in any language: the link's numbers are written with "." and
// read under the reader's separator, both by the core) and in this browser
// (the last inputs survive a reload). A change of the work's unit carries
// the lengths typed into it; a change of the wheel's form writes the same
// wheel in the new marking, never reads its number as another.
import { ask, box, env } from './context.js';

// The texts of the panel's boxes, by the names the address and the
// browser's storage give them.
const fields = {
  form: 'WheelForm', pattern: 'Pattern', value: 'WheelValue', teeth: 'WheelTeeth', angle: 'PatternAngle',
  tilt: 'Tilt', unit: 'Unit', nominal: 'PlanNominal', tolerance: 'Tolerance', growth: 'Growth',
  decimals: 'Decimals', measured: 'MeasuredDiameter', counted: 'CountedTeeth', rows: 'RowsMode', from: 'RangeFrom',
  to: 'RangeTo',
};
// What a shared link carries: every input of the answer.
const shared = ['form', 'pattern', 'value', 'teeth', 'angle', 'tilt', 'unit', 'nominal', 'tolerance', 'growth',
  'decimals', 'rows', 'from', 'to'];
// Those that may hold a number with a decimal separator.
const numbers = ['value', 'teeth', 'angle', 'tilt', 'nominal', 'tolerance', 'growth', 'from', 'to'];
// The lengths of the work, which a change of its unit carries over.
const lengths = ['nominal', 'tolerance', 'growth', 'from', 'to', 'measured'];
// A link's numbers are written with this decimal separator, which it names;
// a link without the name is older, its texts as the sharer typed them.
const linkSeparator = '.';
// The work's decimals unless the user picks others, by its unit.
const unitDecimals = { in: '4', mm: '3' };
const storageKey = 'orbisk-panel';

// A unit from a link that the page does not offer: given to the core as it
// is, so that the panel says why it does not read, until a unit is chosen.
let linkedUnit = null;

// The rows' choice is a pair of radio buttons under one name.
const rowsChoice = () => document.querySelector(`input[name=${fields.rows}]:checked`);
export const valueOf = (name) => (name === 'rows' ? rowsChoice()?.value ?? 'near' : box(fields[name]).value);
export const labelOf = (name) => box(fields[name]).labels[0].textContent;
export const forgetLinkedUnit = () => { linkedUnit = null; };

// The panel's wheel, by the names of the saved wheels' file.
export const panelWheel = () => Object.fromEntries(['form', 'pattern', 'value', 'teeth', 'angle', 'tilt']
  .map((name) => [name, valueOf(name)]));

// The panel's work, which every wheel (the panel's or a saved one) is
// checked on.
export const panelWork = () => ({ unit: linkedUnit ?? valueOf('unit'), growth: valueOf('growth'),
  decimals: valueOf('decimals'), nominal: valueOf('nominal'), tolerance: valueOf('tolerance') });

// The rows asked for: round the work diameter ("near") or over a range.
export const panelRows = () => ({ mode: valueOf('rows'), from: valueOf('from'), to: valueOf('to') });

export function applyTexts(texts) {
  for (const [name, value] of Object.entries(texts)) {
    if (name === 'rows') {
      const choice = document.querySelector(`input[name=${fields.rows}][value="${CSS.escape(String(value))}"]`);
      if (choice) choice.checked = true;
      continue;
    }
    const element = box(fields[name] ?? '');
    if (!element || typeof value !== 'string') continue;
    if (name === 'unit') linkedUnit = null;
    // A select keeps its choice for a name it does not offer.
    if (element.tagName === 'SELECT' && ![...element.options].some((option) => option.value === value)) {
      if (name === 'unit') linkedUnit = value;
      continue;
    }
    element.value = value;
  }
}

export function fromAddress() {
  const hash = location.hash.slice(1);
  if (!hash) return null;
  const params = new URLSearchParams(hash);
  const texts = {};
  for (const name of shared) if (params.has(name)) texts[name] = params.get(name);
  if (Object.keys(texts).length === 0) return null;
  if (!params.has('decimal')) return texts;
  const written = Object.fromEntries(numbers.filter((name) => name in texts).map((name) => [name, texts[name]]));
  const read = ask('LinkTexts', { texts: written, from: params.get('decimal'), to: env.separator() });
  return { ...texts, ...read.texts };
}

export function stored() {
  try {
    return JSON.parse(localStorage.getItem(storageKey) || 'null');
  } catch {
    return null;
  }
}

// The link for the inputs as they are; the last one made kept with the
// texts it was made from, since a keystroke asks for it twice (the page's
// links, then the address).
let lastLink = { key: '', link: '' };
export function shareLink() {
  const texts = Object.fromEntries(shared.map((name) => [name, valueOf(name)]));
  if (texts.rows !== 'range') {
    delete texts.from;
    delete texts.to;
  }
  const key = JSON.stringify([texts, env.separator()]);
  if (key === lastLink.key) return lastLink.link;
  const written = Object.fromEntries(numbers.filter((name) => name in texts).map((name) => [name, texts[name]]));
  const canonical = ask('LinkTexts', { texts: written, from: env.separator(), to: linkSeparator });
  lastLink = { key, link: `#${new URLSearchParams({ ...texts, ...canonical.texts, decimal: linkSeparator })}` };
  return lastLink.link;
}

// The address follows the inputs once typing pauses: a new address makes
// the browser fetch and decode the page's icon again, some milliseconds a
// time, which a run of keystrokes need not pay each. Before the page is left
// or hidden it is written at once. Meanwhile it holds no link: a reload
// then (which opens the address it had when asked for) opens the inputs as
// kept, never an older link over them.
const addressPause = 300;
let addressTimer = null;
function writeAddress() {
  if (addressTimer === null) return;
  clearTimeout(addressTimer);
  addressTimer = null;
  // The address of the classic window stays its own.
  if (location.hash !== '#window') history.replaceState(null, '', shareLink());
}
addEventListener('pagehide', writeAddress);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') writeAddress();
});

// Keeps the inputs, and `each`, the rows asked for each side.
export function keep(each) {
  const texts = Object.fromEntries(Object.keys(fields).map((name) => [name, valueOf(name)]));
  try {
    localStorage.setItem(storageKey, JSON.stringify({ ...texts, each }));
  } catch {
    // A browser that keeps nothing still answers.
  }
  if (addressTimer === null && location.hash && location.hash !== '#window') {
    history.replaceState(null, '', location.pathname + location.search);
  }
  clearTimeout(addressTimer);
  addressTimer = setTimeout(writeAddress, addressPause);
}

// The unit shown, which the lengths typed are in; and the last change of
// it, undone where the unit goes back before a length is typed again.
let shownUnit = null;
let lastChange = null;

// The work's lengths carried to the unit just chosen (by the core), and the
// decimals to its own where the user kept those of the unit before.
export function convertUnit() {
  const from = shownUnit ?? valueOf('unit');
  const to = valueOf('unit');
  shownUnit = to;
  if (from === to) return;
  const before = Object.fromEntries(lengths.map((name) => [name, valueOf(name)]));
  if (valueOf('decimals') === unitDecimals[from] && unitDecimals[to]) applyTexts({ decimals: unitDecimals[to] });
  if (lastChange?.from === to && lengths.every((name) => before[name] === lastChange.after[name])) {
    applyTexts(lastChange.before);
    lastChange = null;
    return;
  }
  const after = ask('ConvertLengths', { texts: before, from, to, decimals: valueOf('decimals'),
    separator: env.separator() }).texts;
  applyTexts(after);
  lastChange = { from, before, after };
}

// The wheel's texts by form. A switch shows the same wheel in the new
// marking, as the core writes it; a switch back before the number is
// changed shows it as typed. Where no marking of the new form follows (a
// wheel diameter and teeth, a number that does not read) the form shows
// what it last held, or an empty box: never the number of another marking.
let shownForm = null;
let lastFormChange = null;
const formTexts = {};
const sameTexts = (one, other) => one.value === other.value && one.teeth === other.teeth;
export function switchForm() {
  const form = valueOf('form');
  const from = shownForm;
  shownForm = form;
  if (!from || from === form) return;
  const typed = { value: valueOf('value'), teeth: valueOf('teeth') };
  formTexts[from] = typed;
  // The wheel as last typed: before the last switch where nothing was typed
  // since, so that a form passed through (an empty box) loses nothing.
  const unchanged = lastFormChange?.to === from && sameTexts(typed, lastFormChange.after);
  const source = unchanged ? lastFormChange : { from, before: typed };
  if (source.from === form) {
    applyTexts(source.before);
    lastFormChange = null;
    return;
  }
  const converted = ask('ConvertMarking', { wheel: { ...panelWheel(), form: source.from, ...source.before }, to: form,
    work: { unit: panelWork().unit }, separator: env.separator() });
  const after = converted.outcome === 'answered' ? { value: converted.text, teeth: typed.teeth }
    : formTexts[form] ?? { value: '', teeth: typed.teeth };
  applyTexts(after);
  lastFormChange = { from: source.from, to: form, before: source.before, after };
}

// The boxes' start texts are written in the page with "."; the core
// writes them as typed under the browser's separator.
export function startTexts() {
  for (const id of Object.values(fields)) {
    const element = box(id);
    if (element?.tagName !== 'INPUT' || !element.defaultValue.includes('.')) continue;
    const answer = ask('StartText', { text: element.defaultValue, separator: env.separator() });
    if (answer.outcome === 'answered') element.value = answer.text;
  }
}

// The unit and form shown, after a change that did not go through the two
// above (a link, a saved wheel, the last visit's inputs).
export function syncShown() {
  if (shownUnit !== valueOf('unit')) lastChange = null;
  shownUnit = valueOf('unit');
  if (shownForm !== valueOf('form')) lastFormChange = null;
  shownForm = valueOf('form');
}
