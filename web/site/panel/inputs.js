// The panel's inputs: their texts by name, as the core's requests take
// them, and kept in the page's address (a link or bookmark opens the same
// answer) and in this browser (the last inputs survive a reload).
import { ask, box, env } from './context.js';

// The texts of the panel's boxes, by the names the address and the
// browser's storage give them.
const fields = {
  form: 'WheelForm', pattern: 'Pattern', value: 'WheelValue', teeth: 'WheelTeeth', angle: 'PatternAngle',
  tilt: 'Tilt', unit: 'Unit', nominal: 'PlanNominal', tolerance: 'Tolerance', growth: 'Growth',
  decimals: 'Decimals', measured: 'MeasuredDiameter', counted: 'CountedTeeth',
};
// What a shared link carries: the wheel, the unit, the nominal diameter
// and the tolerance.
const shared = ['form', 'pattern', 'value', 'teeth', 'angle', 'tilt', 'unit', 'nominal', 'tolerance'];
const storageKey = 'orbisk-panel';

// A unit from a link that the page does not offer: given to the core as it
// is, so that the panel says why it does not read, until a unit is chosen.
let linkedUnit = null;

export const valueOf = (name) => box(fields[name]).value;
export const labelOf = (name) => box(fields[name]).labels[0].textContent;
export const forgetLinkedUnit = () => { linkedUnit = null; };

// The panel's wheel, by the names of the saved wheels' file.
export const panelWheel = () => Object.fromEntries(['form', 'pattern', 'value', 'teeth', 'angle', 'tilt']
  .map((name) => [name, valueOf(name)]));

// The panel's work, which every wheel (the panel's or a saved one) is
// checked on.
export const panelWork = () => ({ unit: linkedUnit ?? valueOf('unit'), growth: valueOf('growth'),
  decimals: valueOf('decimals'), nominal: valueOf('nominal'), tolerance: valueOf('tolerance') });

export function applyTexts(texts) {
  for (const [name, value] of Object.entries(texts)) {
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
  return Object.keys(texts).length > 0 ? texts : null;
}

export function stored() {
  try {
    return JSON.parse(localStorage.getItem(storageKey) || 'null');
  } catch {
    return null;
  }
}

export function shareLink() {
  const params = new URLSearchParams();
  for (const name of shared) params.set(name, valueOf(name));
  return `#${params}`;
}

// Keeps the inputs, and `each`, the rows asked for each side.
export function keep(each) {
  const texts = Object.fromEntries(Object.keys(fields).map((name) => [name, valueOf(name)]));
  try {
    localStorage.setItem(storageKey, JSON.stringify({ ...texts, each }));
  } catch {
    // A browser that keeps nothing still answers.
  }
  history.replaceState(null, '', shareLink());
}

// The boxes' start texts are written in the page with "."; the core
// writes them as typed under the browser's separator.
export function startTexts() {
  for (const id of Object.values(fields)) {
    const element = box(id);
    if (element.tagName !== 'INPUT' || !element.defaultValue.includes('.')) continue;
    const answer = ask('StartText', { text: element.defaultValue, separator: env.separator() });
    if (answer.outcome === 'answered') element.value = answer.text;
  }
}
