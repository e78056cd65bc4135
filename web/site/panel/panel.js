// The planner: a wheel as it is sold and a work diameter, answering "Will
// it track?" in words, a drawing, plain sentences and a table (round the
// work diameter or over a range), with the machinist's saved wheels beside
// it; the page opens on it. It starts as soon as the core has started
// (app.js calls it; the build writes these modules into the page's script).
// Every figure, number text, verdict and message comes from the core, in
// one answer to one request for the whole planner, which this module reads
// by name and lays out; its other modules
// draw the scale (scale.js), keep the inputs (inputs.js), rank the saved
// wheels (ranking.js), keep their list (my-wheels.js, wheels.js) and hand
// out files (files.js).
import { ask, box, env } from './context.js';
import { csv, download } from './files.js';
import {
  applyTexts, convertUnit, forgetLinkedUnit, fromAddress, keep, panelRows, panelWheel, panelWork, shareLink, startTexts,
  stored, switchForm, syncShown, valueOf,
} from './inputs.js';
import {
  fillRows, holdLayout, marks, markOverflow, releaseLayout, setHidden, setText, verdictContent,
} from './layout.js';
import { rankWheelsSoon, startWheels } from './my-wheels.js';
import { turnRankingPage } from './ranking.js';
import { drawScale } from './scale.js';

const valueLabels = { teeth: 'Wheel diameter', pitch: 'Circular pitch', tpi: 'Teeth per inch', dp: 'Diametral pitch' };
const roleNames = { below: 'at or below', above: 'above' };
const maxEach = 15;
// Rows of a range shown at a time.
const rangePage = 100;
const tableTitles = { near: 'Tracking diameters round the work diameter', range: 'Tracking diameters over the range' };

let each = 3;  // rows at or below the work diameter, and above it
let rangeFirst = 0;  // the first row of the range's page shown
let lastPlan = null;
let identified = null;
let formShown = '';  // the wheel's form, pattern and separator its note and markings are for

const angled = (pattern) => pattern === 'diagonal' || pattern === 'diamond';

// The wheel's boxes as its form and pattern have them: the teeth for a
// wheel given by diameter and teeth, the angle for a patterned wheel, and
// the marking rule where a pattern does not change the tracking.
function shapeInputs() {
  const form = valueOf('form');
  const pattern = valueOf('pattern');
  setText(box('WheelValueLabel'), valueLabels[form]);
  for (const element of document.querySelectorAll('#Planning .teeth-only')) setHidden(element, form !== 'teeth');
  for (const element of document.querySelectorAll('#Planning .angled-only')) setHidden(element, !angled(pattern));
  // The note and the markings change only with the form, the pattern and
  // the separator: asked for and written again only then.
  const request = { form, pattern, separator: env.separator() };
  const key = JSON.stringify(request);
  if (key === formShown) return;
  const answer = ask('WheelForm', request);
  formShown = key;
  box('PatternNote').textContent = angled(pattern) ? answer.helixNote ?? '' : '';
  box('Markings').replaceChildren(...(answer.markings ?? []).map((marking) => new Option(marking)));
}

// The table's rows; a column with nothing in any row (the blank diameter
// without a growth; difference, share and verdict over a range) not shown.
function showRows(rows) {
  const table = box('PlanTable');
  const columns = ['crests', 'diameter', 'difference', 'blank', 'share', 'verdict'];
  fillRows(table.tBodies[0], rows.map((entry) => ({
    className: entry.role ?? '',
    cells: [
      { text: entry.crests, header: true, note: roleNames[entry.role] ?? '' },
      ...[entry.diameter, entry.difference, entry.blank, entry.share].map((text) => ({ text: text ?? '' })),
      entry.verdict === undefined ? { text: '' } : verdictContent(entry.verdict, entry.verdictName),
    ],
  })));
  columns.forEach((name, k) => {
    const empty = rows.every((entry) => !entry[name]);
    for (const line of table.rows) setHidden(line.cells[k], empty);
  });
}

// The verdict, from the plan's check; none where it is not answered.
function showCheck(check, shareMeaning) {
  setText(box('ShareMeaning'), shareMeaning ?? '');
  setHidden(box('VerdictPart'), !check);
  setHidden(box('Verdict'), !check);
  const texts = check ? [marks[check.verdictName], check.verdict, `${check.share} % of the pitch`, check.summary, check.scale]
    : ['', '', '', '', ''];
  ['VerdictMark', 'VerdictWord', 'VerdictShare', 'VerdictSummary', 'ScaleText'].forEach((id, k) => setText(box(id), texts[k]));
  if (check && box('Verdict').className !== `verdict verdict-${check.verdictName}`) {
    box('Verdict').className = `verdict verdict-${check.verdictName}`;
  }
  drawScale(check ?? null);
}

// What to change, from the plan's fit; nothing where it is not answered.
// A list for each count's changes, then one for a blank that tracks as it
// is and the trade's standard wheels on it; the lists and their items kept
// and only the sentences that changed written.
function showFit(fit) {
  const groups = fit ? [...fit.rows.map((row) => row.sentences), [fit.already, ...fit.wheels].filter((sentence) => sentence)]
    .filter((group) => group.length > 0) : [];
  const lists = box('Fit');
  while (lists.children.length > groups.length) lists.lastElementChild.remove();
  groups.forEach((group, g) => {
    const sentences = lists.children[g] ?? lists.appendChild(document.createElement('ul'));
    while (sentences.children.length > group.length) sentences.lastElementChild.remove();
    group.forEach((sentence, k) => setText(sentences.children[k] ?? sentences.appendChild(document.createElement('li')), sentence));
  });
}

// The plan's request: the wheel, the work, and the rows asked for; with
// `page` the range's page shown, else every row.
function planRequest(page) {
  const rows = panelRows();
  const work = rows.mode === 'range' ? { ...panelWork(), from: rows.from, to: rows.to } : panelWork();
  const request = { wheel: panelWheel(), work, separator: env.separator(), each };
  return page && rows.mode === 'range' ? { ...request, first: rangeFirst, count: rangePage } : request;
}

// The range's pager: where its page lies, and its buttons.
function showRangePager(plan) {
  const shown = Boolean(plan?.place);
  setHidden(box('RangePages'), !shown);
  setText(box('RangePlace'), shown ? plan.place : '');
  box('RangePrevious').disabled = plan?.previous === undefined;
  box('RangeNext').disabled = plan?.next === undefined;
}

// The planner's answer for its inputs, from the core in one request.
function render() {
  shapeInputs();
  const range = panelRows().mode === 'range';
  for (const element of document.querySelectorAll('#Planning .range-only')) setHidden(element, !range);
  setText(box('TableTitle'), tableTitles[range ? 'range' : 'near']);
  const plan = ask('Plan', planRequest(true));
  const planned = plan.outcome === 'answered';
  lastPlan = planned ? plan : null;
  if (planned) rangeFirst = plan.first;
  setText(box('Setup'), plan.setup);
  setText(box('RoundWork'), plan.round ?? '');
  setText(box('PlanNotes'), planned ? plan.notes.map((note) => `${note}\n`).join('') : '');
  showRows(planned ? plan.rows : []);
  showCheck(planned ? plan.check : null, plan.shareMeaning);
  showFit(planned ? plan.fit : null);
  setText(box('PlanStatus'), planned ? '' : plan.message);
  setHidden(box('MoreRows'), range);
  box('MoreRows').disabled = each >= maxEach;
  showRangePager(range && planned ? plan : null);
  const link = shareLink();
  for (const id of ['ShareLink', 'PlannerTab']) {
    if (box(id).getAttribute('href') !== link) box(id).setAttribute('href', link);
  }
  syncShown();
  // The saved wheels are ranked once the core has started.
  if (env.core) rankWheelsSoon();
  markOverflow();
}

function renderIdentity() {
  const diameter = valueOf('measured');
  const teeth = valueOf('counted');
  const list = box('Identity');
  identified = null;
  list.replaceChildren();
  list.hidden = true;
  box('UseIdentified').hidden = true;
  box('IdentifyStatus').textContent = '';
  if (!diameter.trim() && !teeth.trim()) return;
  const wheel = ask('IdentifyWheel', { diameter, teeth, unit: valueOf('unit'), separator: env.separator() });
  if (wheel.outcome !== 'answered') {
    box('IdentifyStatus').textContent = wheel.message;
    return;
  }
  const entries = [['Pitch round the rim', `${wheel.pitchMillimetres} mm, ${wheel.pitchInches} in`],
    ['Teeth per inch', wheel.teethPerInch], ['Diametral pitch', wheel.diametralPitch]];
  for (const { system, standard, off } of wheel.nearest) entries.push([`Nearest ${system}`, `${standard} (${off} %)`]);
  entries.push(['Matches', wheel.match]);
  for (const [term, description] of entries) {
    const dt = document.createElement('dt');
    dt.textContent = term;
    const dd = document.createElement('dd');
    dd.textContent = description;
    list.append(dt, dd);
  }
  list.hidden = false;
  identified = { diameter, teeth };
  box('UseIdentified').hidden = false;
}

function useWheel(wheel) {
  applyTexts({ form: wheel.form, pattern: wheel.pattern, value: wheel.value, teeth: wheel.teeth, angle: wheel.angle,
    tilt: wheel.tilt });
  if (wheel.form === 'teeth') applyTexts({ unit: wheel.unit });
  render();
  keep(each);
}

function listen() {
  const changed = () => {
    render();
    keep(each);
  };
  box('PanelInputs').addEventListener('input', changed);
  box('PanelInputs').addEventListener('submit', (event) => event.preventDefault());
  for (const id of ['MeasuredDiameter', 'CountedTeeth']) {
    box(id).addEventListener('input', () => {
      renderIdentity();
      keep(each);
    });
  }
  // Before the panel's own answer: the lengths typed carried to the new
  // unit, the wheel's box to the new marking.
  box('Unit').addEventListener('input', () => {
    forgetLinkedUnit();
    convertUnit();
    renderIdentity();
  });
  box('WheelForm').addEventListener('input', switchForm);
  box('PanelInputs').addEventListener('input', () => { rangeFirst = 0; }, { capture: true });
  box('MoreRows').addEventListener('click', () => {
    each = Math.min(each + 3, maxEach);
    changed();
  });
  for (const [id, step] of [['RangePrevious', 'previous'], ['RangeNext', 'next']]) {
    box(id).addEventListener('click', () => {
      if (lastPlan?.[step] === undefined) return;
      rangeFirst = lastPlan[step];
      render();
    });
  }
  // Every row of the table, a range's whole.
  box('DownloadCsv').addEventListener('click', () => {
    const plan = ask('Plan', planRequest(false));
    download('tracking-diameters.csv', 'text/csv;charset=utf-8',
      csv(plan.outcome === 'answered' ? plan.rows : [], valueOf('unit')));
  });
  box('Print').addEventListener('click', () => print());
  box('RankingPrevious').addEventListener('click', () => turnRankingPage(-1));
  box('RankingNext').addEventListener('click', () => turnRankingPage(1));
  box('UseIdentified').addEventListener('click', () => {
    if (!identified) return;
    useWheel({ form: 'teeth', pattern: 'straight', value: identified.diameter, teeth: identified.teeth,
      angle: valueOf('angle'), tilt: '0', unit: valueOf('unit') });
    box('Setup').scrollIntoView({ block: 'nearest' });
  });
  addEventListener('hashchange', () => {
    const texts = fromAddress();
    if (!texts) return;
    applyTexts(texts);
    render();
  });
  if ('ResizeObserver' in window) {
    new ResizeObserver(() => {
      drawScale();
      markOverflow();
    }).observe(box('Planning'));
  }
}

// What is typed or chosen in the planner before its core has started, in
// order: each box's text or choice as it was then. Once the core has
// started, the boxes are set back to what the first answer was for and each
// change is made again through the planner's own handlers, so that a unit
// or a marking switched meanwhile carries what it would have carried, and
// nothing typed is lost or read in another unit. A file picked meanwhile
// is not kept: it is picked again.
const planned = () => [...box('Planning').querySelectorAll('input:not([type=file]), select')];
const checkable = (element) => element.type === 'radio' || element.type === 'checkbox';
const stateOf = (element) => [element, checkable(element) ? element.checked : element.value];
const boxesNow = () => planned().map(stateOf);
function setBox([element, state]) {
  if (checkable(element)) element.checked = state;
  else element.value = state;
}
const setBoxes = (boxes) => boxes.forEach(setBox);
let early = null;
let startBoxes = [];
let answeredBoxes = [];
function recordEarly(event) {
  const element = event.target;
  if (planned().includes(element)) early.push(stateOf(element));
}
export function watchEarly() {
  early = [];
  startBoxes = boxesNow();
  box('Planning').addEventListener('input', recordEarly, { capture: true });
}

// Fills the planner: the inputs from a shared link, else from the last
// visit, else the page's start texts; then its answer. With no core yet
// (env.core null) every answer comes from those kept (NotStarted where one
// is missing). Started with its core, the first answer waited for it: the
// panel starts from the boxes as the page opened with them, and what was
// changed since is made again after (resumePanel).
export function startPanel(environment) {
  Object.assign(env, environment);
  if (env.core) setBoxes(startBoxes);
  holdLayout();
  try {
    const last = stored();
    const linked = fromAddress();
    if (linked || last) {
      applyTexts(last ?? {});
      if (Number.isInteger(last?.each)) each = Math.min(Math.max(last.each, 1), maxEach);
      if (linked) applyTexts(linked);
    } else {
      startTexts();
    }
    render();
    renderIdentity();
  } finally {
    releaseLayout();
  }
  answeredBoxes = boxesNow();
}

// The planner with its core: listening to its boxes, making again what was
// typed or chosen before the core had started, and once its answer is shown
// the saved wheels and their ranking.
export function resumePanel(core) {
  env.core = core;
  box('Planning').removeEventListener('input', recordEarly, { capture: true });
  const changes = early ?? [];
  early = null;
  listen();
  if (changes.length > 0) {
    setBoxes(answeredBoxes);
    for (const change of changes) {
      setBox(change);
      change[0].dispatchEvent(new Event('input', { bubbles: true }));
    }
  } else {
    rankWheelsSoon();
  }
  requestAnimationFrame(() => setTimeout(() => {
    startWheels(useWheel);
    document.documentElement.dataset.panel = '';
  }, 0));
}
