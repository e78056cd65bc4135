// The planning panel: a wheel as it is sold and a work diameter of its own,
// below the window, answering "Will it track?" in words, a drawing, plain
// sentences and a table, with the machinist's saved wheels beside it. It
// starts once the window's outputs are filled (app.js imports it then).
// Every figure, number text, verdict and message comes from the core
// through the binding; this module lays them out, draws the scale from the
// core's layout fractions, and keeps the inputs in the page's address and
// in this browser.
import {
  ImportRefused, checkFileSize, exportText, keepable, loadWheels, maxText, maxWheels, merged, parseExport, storeWheels,
} from './wheels.js';

const kError = 2, kTable = 3, kNotes = 4, kStartText = 5, kPanel = 6;
const box = (id) => document.getElementById(id);
const svgNamespace = 'http://www.w3.org/2000/svg';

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
const valueLabels = { teeth: 'Wheel diameter', pitch: 'Circular pitch', tpi: 'Teeth per inch', dp: 'Diametral pitch' };
const marks = ['\u2713', '\u2248', '\u2717'];  // precise, general, double tracking likely
const roleNames = { below: 'at or below', above: 'above' };
const maxEach = 15;

let env;       // { core, withTexts, resultText, separator }
let each = 3;  // rows at or below the work diameter, and above it
let lastRows = [];
let lastCheck = null;
let wheels = [];
let identified = null;
// A unit from a link that the page does not offer: given to the core as it
// is, so that the panel says why it does not read, until a unit is chosen.
let linkedUnit = null;

const text = (slot) => env.resultText(env.core, slot);
const lines = (slot) => text(slot).split('\n');
const call = (name, texts, ...numbers) =>
  env.withTexts(env.core, texts, (...args) => env.core[`_${name}`](...args, ...numbers));
const valueOf = (name) => box(fields[name]).value;
const given = (textValue) => (textValue.trim() === '' ? null : textValue);
const angled = (pattern) => pattern === 'diagonal' || pattern === 'diamond';

// The panel's work, which every wheel (the panel's or a saved one) is
// checked on: its texts as the binding takes them.
function panelWork() {
  const unit = valueOf('unit');
  return { unit, unitText: linkedUnit ?? unit, growth: given(valueOf('growth')), decimals: valueOf('decimals'),
    separator: env.separator(), nominal: valueOf('nominal'), tolerance: given(valueOf('tolerance')) };
}

// The setup's texts in the binding's order, for a wheel on the work.
function setupTexts(wheel, work) {
  return [wheel.form, wheel.pattern, wheel.value, wheel.teeth, angled(wheel.pattern) ? wheel.angle : null,
    given(wheel.tilt), work.unitText, work.growth, work.decimals, work.separator];
}
const panelWheel = () => Object.fromEntries(['form', 'pattern', 'value', 'teeth', 'angle', 'tilt']
  .map((name) => [name, valueOf(name)]));

function cell(row, content, header = false) {
  const element = document.createElement(header ? 'th' : 'td');
  if (header) element.scope = 'row';
  element.append(content);
  row.append(element);
  return element;
}

function verdictCell(row, word, rank) {
  const element = cell(row, `${marks[rank] ?? ''} ${word}`.trim());
  element.className = `v${rank}`;
}

// The wheel's boxes as its form and pattern have them: the teeth for a
// wheel given by diameter and teeth, the angle for a patterned wheel, and
// the marking rule where a pattern does not change the tracking.
function shapeInputs() {
  const form = valueOf('form');
  const pattern = valueOf('pattern');
  box('WheelValueLabel').textContent = valueLabels[form];
  for (const element of document.querySelectorAll('#Planning .teeth-only')) element.hidden = form !== 'teeth';
  for (const element of document.querySelectorAll('#Planning .angled-only')) element.hidden = !angled(pattern);
  env.withTexts(env.core, [form], env.core._HelixNote);
  box('PatternNote').textContent = angled(pattern) ? text(kError) : '';
  call('StandardMarkings', [form, env.separator()]);
  box('Markings').replaceChildren(...lines(kPanel).filter(Boolean).map((marking) => new Option(marking)));
}

function showRows() {
  const body = box('PlanTable').tBodies[0];
  body.replaceChildren();
  for (const [role, crests, ...cells] of lastRows) {
    const row = body.insertRow();
    if (role) row.className = role;
    const head = cell(row, crests, true);
    if (roleNames[role]) {
      const note = document.createElement('span');
      note.className = 'role';
      note.textContent = roleNames[role];
      head.append(note);
    }
    const [diameter, difference, blank, share, verdict, rank] = cells;
    for (const content of [diameter, difference, blank, share]) cell(row, content);
    verdictCell(row, verdict, Number(rank));
  }
}

// The scale: the tracking diameters round the blank at the ends, their
// 4 % and 8 % bands and the tolerance's, and the blank as a marker, laid
// out from the core's fractions of the span; numbers from the core.
function drawScale() {
  const svg = box('Scale');
  const title = box('ScaleTitle');
  svg.replaceChildren(title);
  if (!lastCheck) return;
  const width = Math.max(svg.clientWidth || 0, 260);
  const height = 120;
  svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
  const left = 48, right = width - 48, axis = 62;
  const x = (fraction) => left + Math.min(Math.max(fraction, 0), 1) * (right - left);
  const add = (name, attributes, content) => {
    const element = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (content !== undefined) element.textContent = content;
    svg.append(element);
    return element;
  };
  const { around, blankAt, bands, rank, blank } = lastCheck;
  const ends = around.length === 2 ? [0, 1] : [1];
  for (const end of ends) {
    const band = (half, klass, top, bottom) => {
      const from = x(end - half), to = x(end + half);
      add('rect', { class: klass, x: from, y: top, width: Math.max(to - from, 0), height: bottom - top });
    };
    band(bands.general, 'band-general', axis - 14, axis + 14);
    band(bands.precise, 'band-precise', axis - 14, axis + 14);
    band(bands.tolerance, 'band-tolerance', axis - 19, axis + 19);
  }
  add('line', { class: 'axis', x1: left, y1: axis, x2: right, y2: axis });
  around.forEach(([, crests, diameter], index) => {
    const at = x(ends[index]);
    add('line', { class: 'tick', x1: at, y1: axis - 20, x2: at, y2: axis + 20 });
    add('text', { x: at, y: axis + 36, 'text-anchor': 'middle' }, diameter);
    add('text', { x: at, y: axis + 52, 'text-anchor': 'middle' }, `${crests} crests`);
  });
  const marker = x(blankAt);
  const group = document.createElementNS(svgNamespace, 'g');
  group.setAttribute('class', `v${rank}`);
  svg.append(group);
  const line = add('line', { class: 'blank', x1: marker, y1: 22, x2: marker, y2: axis + 14 });
  const head = add('path', { class: 'blank-head', d: `M${marker - 7} 14 L${marker + 7} 14 L${marker} 24 Z` });
  const labelAt = Math.min(Math.max(marker, 40), width - 40);
  const label = add('text', { x: labelAt, y: 10, 'text-anchor': 'middle', 'font-weight': '700' }, blank);
  group.append(line, head, label);
}

function showCheck(ok) {
  const part = box('VerdictPart');
  if (!ok) {
    lastCheck = null;
    part.hidden = true;
    return;
  }
  part.hidden = false;
  const [head, blank, summary, scale] = lines(kPanel);
  const [word, rank, share] = head.split('\t');
  const [blankAt, precise, general, tolerance] = [0, 1, 2, 3].map((index) => env.core._LayoutNumber(index));
  const around = lines(kTable).filter(Boolean).map((line) => line.split('\t'));
  lastCheck = { around, blankAt, bands: { precise, general, tolerance }, rank: Number(rank), blank };
  box('Verdict').className = `verdict v${rank}`;
  box('VerdictMark').textContent = marks[rank];
  box('VerdictWord').textContent = word;
  box('VerdictShare').textContent = `${share} % of the pitch`;
  box('VerdictSummary').textContent = summary;
  box('ScaleText').textContent = scale;
  drawScale();
}

function showFit(ok) {
  const fit = box('Fit');
  fit.replaceChildren();
  box('FitNotes').textContent = ok ? text(kNotes) : '';
  if (!ok) return;
  for (const line of lines(kPanel).slice(1)) {
    if (!line) continue;
    const sentences = line.split('\t').slice(6);
    const list = document.createElement('ul');
    for (const sentence of sentences) {
      const item = document.createElement('li');
      item.textContent = sentence;
      list.append(item);
    }
    fit.append(list);
  }
}

// ---- Which of my wheels tracks here: every saved wheel on the panel's
// work diameter, the best first (by the core's share of the pitch, then by
// name); a wheel the core cannot read last, with its reason. Only a page of
// rows is drawn. The ranking is made again only when the list or the work
// changes (the panel's own wheel does not enter it); a long list is ranked
// in slices between which the page answers the next keystroke, its rows
// hidden until the ranking for the work as it stands is made (a newer
// ranking replaces one still being made).

const rankingRows = 20;
const sliceTime = 6;     // ms of ranking at a time
const sliceWheels = 64;  // wheels between looks at the clock
// The ranking shown: the list and work (and the work's key) it was made
// for, the list's indices in ranked order, and the page shown.
let ranking = { wheels: null, work: null, key: '', ranked: new Uint32Array(0), page: 0 };
// The ranking being made: its list, work and key, each wheel's order so
// far and the next wheel to check; null when none is.
let making = null;
// Each wheel's place among the list's names in the browser's collation,
// made once per list, so that ties need no comparison of texts.
let nameOrder = { wheels: null, places: new Uint32Array(0) };

// Runs `work` in a task of its own, soon, after any input waiting.
const later = (() => {
  const channel = new MessageChannel();
  const waiting = [];
  channel.port1.onmessage = () => waiting.shift()();
  return (work) => {
    waiting.push(work);
    channel.port2.postMessage(null);
  };
})();

// The core's check of one saved wheel on the work: its order (the share of
// the pitch, Infinity where it cannot be ranked) and, when asked for, its
// row's texts or the reason it is not ranked. The ranking's only calls to
// the core.
function checkWheel(wheel, work, withRow) {
  // A wheel given by its diameter and teeth has its diameter in the unit it
  // was saved under, and the core reads that diameter in the work's unit:
  // under the other unit it would be another wheel.
  if (wheel.form === 'teeth' && wheel.unit && wheel.unit !== work.unit) {
    return { order: Infinity, reason: `Its diameter is in ${wheel.unit}: rank it with the work in ${wheel.unit}.` };
  }
  if (call('CheckBlank', [...setupTexts(wheel, work), work.nominal, work.tolerance]) !== 0) {
    return { order: Infinity, reason: withRow ? text(kError) : '' };
  }
  const order = env.core._LayoutNumber(4);
  if (!withRow) return { order };
  const [word, rank, share, , , crests, diameter, difference] = lines(kPanel)[0].split('\t');
  return { order, cells: [crests, diameter, difference, share], word, rank: Number(rank) };
}

function namePlaces(list) {
  if (nameOrder.wheels !== list) {
    const { compare } = new Intl.Collator();
    const byName = Uint32Array.from(list.keys()).sort((a, b) => compare(list[a].name, list[b].name) || a - b);
    const places = new Uint32Array(list.length);
    byName.forEach((index, place) => { places[index] = place; });
    nameOrder = { wheels: list, places };
  }
  return nameOrder.places;
}

// Ranks the list on the panel's work, unless the ranking shown or being
// made is for both already.
function showRanking() {
  const work = panelWork();
  const key = JSON.stringify(work);
  const current = making ?? ranking;
  if (current.wheels === wheels && current.key === key) return;
  making = { wheels, work, key, order: new Float64Array(wheels.length), next: 0 };
  rankSlice(making);
}

function rankSlice(slice) {
  if (making !== slice) return;
  const { wheels: list, work, order } = slice;
  const end = performance.now() + sliceTime;
  while (slice.next < list.length) {
    order[slice.next] = checkWheel(list[slice.next], work, false).order;
    slice.next += 1;
    if (slice.next % sliceWheels === 0 && performance.now() > end) break;
  }
  if (slice.next < list.length) {
    showRankingMade(false);
    later(() => rankSlice(slice));
    return;
  }
  making = null;
  const places = namePlaces(list);
  const ranked = Uint32Array.from(list.keys()).sort((a, b) => order[a] - order[b] || places[a] - places[b]);
  ranking = { wheels: list, work, key: slice.key, ranked, page: 0 };
  showRankingPage();
  markOverflow();
}

// While a ranking is being made, its table keeps its place with its rows
// hidden, and says so.
function showRankingMade(made) {
  const table = box('Ranking');
  if (made || table.hasAttribute('aria-busy')) {
    if (made) table.removeAttribute('aria-busy');
    return;
  }
  table.setAttribute('aria-busy', 'true');
  box('RankingPages').hidden = false;
  box('RankingPlace').textContent = `Ranking ${making.wheels.length} wheels on this work\u2026`;
  box('RankingPrevious').disabled = true;
  box('RankingNext').disabled = true;
}

function showRankingPage() {
  const { wheels: list, work, ranked, page } = ranking;
  const body = box('Ranking').tBodies[0];
  body.replaceChildren();
  for (const index of ranked.subarray(page * rankingRows, (page + 1) * rankingRows)) {
    const wheel = list[index];
    const entry = checkWheel(wheel, work, true);
    const row = body.insertRow();
    cell(row, wheel.name, true);
    if (entry.reason) {
      cell(row, entry.reason).colSpan = 5;
      continue;
    }
    for (const content of entry.cells) cell(row, content);
    verdictCell(row, entry.word, entry.rank);
  }
  if (ranked.length === 0) {
    const row = body.insertRow();
    cell(row, 'No wheel saved yet: name the panel\'s wheel and save it.').colSpan = 6;
  }
  showRankingMade(true);
  showPager('Ranking', ranked.length, rankingRows, page, ', the best first');
}

// The pager under a long list or table (the elements PREFIXPages,
// PREFIXPlace, PREFIXPrevious and PREFIXNext): where the page shown lies
// in the whole; hidden where one page holds all.
function showPager(prefix, count, size, page, note = '') {
  const pages = Math.ceil(count / size);
  box(`${prefix}Pages`).hidden = pages <= 1;
  box(`${prefix}Place`).textContent = `Wheels ${page * size + 1} to ${Math.min((page + 1) * size, count)} of ${count}${note}.`;
  box(`${prefix}Previous`).disabled = page === 0;
  box(`${prefix}Next`).disabled = page >= pages - 1;
}

// The page `step` pages on, within the pages of `count` entries.
const turned = (page, step, count, size) => Math.min(Math.max(page + step, 0), Math.ceil(count / size) - 1);

function turnRankingPage(step) {
  ranking.page = turned(ranking.page, step, ranking.ranked.length, rankingRows);
  showRankingPage();
  markOverflow();
}

function shareLink() {
  const params = new URLSearchParams();
  for (const name of shared) params.set(name, valueOf(name));
  return `#${params}`;
}

// A table wider than its place says that it scrolls.
function markOverflow() {
  for (const region of document.querySelectorAll('#Planning .scroll')) {
    const overflows = region.scrollWidth > region.clientWidth + 1;
    region.classList.toggle('overflows', overflows);
    const hint = region.nextElementSibling;
    if (hint?.classList.contains('scroll-hint')) hint.hidden = !overflows;
  }
}

// The panel's answer for its inputs, from the core.
function render() {
  shapeInputs();
  const work = panelWork();
  const { nominal } = work;
  const texts = setupTexts(panelWheel(), work);
  const messages = [];
  const planned = call('PlanRows', [...texts, nominal], each) === 0;
  const [setup, round] = lines(kPanel);
  box('Setup').textContent = setup;
  box('RoundWork').textContent = round;
  if (planned) {
    lastRows = lines(kTable).filter(Boolean).map((line) => line.split('\t'));
    box('PlanNotes').textContent = text(kNotes);
  } else {
    lastRows = [];
    box('PlanNotes').textContent = '';
    messages.push(text(kError));
  }
  showRows();
  const checked = planned && call('CheckBlank', [...texts, nominal, work.tolerance]) === 0;
  if (planned && !checked) messages.push(text(kError));
  showCheck(checked);
  const fitted = planned && call('FitBlank', [...texts, nominal]) === 0;
  if (planned && !fitted) messages.push(text(kError));
  showFit(fitted);
  box('PlanStatus').textContent = [...new Set(messages)].join(' ');
  box('MoreRows').disabled = each >= maxEach;
  box('ShareLink').href = shareLink();
  showRanking();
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
  if (call('IdentifyWheel', [diameter, teeth, valueOf('unit'), null, env.separator()]) !== 0) {
    box('IdentifyStatus').textContent = text(kError);
    return;
  }
  const [millimetres, inches, tpi, dp, ...rest] = lines(kPanel);
  const match = rest[3];
  const entries = [['Pitch round the rim', `${millimetres} mm, ${inches} in`], ['Teeth per inch', tpi],
    ['Diametral pitch', dp]];
  for (const line of rest.slice(0, 3)) {
    const [system, standard, off] = line.split('\t');
    entries.push([`Nearest ${system}`, `${standard} (${off} %)`]);
  }
  entries.push(['Matches', match]);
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

// ---- Keeping the inputs: the address (a link or bookmark opens the same
// answer) and this browser (the last inputs survive a reload).

function applyTexts(texts) {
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

function fromAddress() {
  const hash = location.hash.slice(1);
  if (!hash) return null;
  const params = new URLSearchParams(hash);
  const texts = {};
  for (const name of shared) if (params.has(name)) texts[name] = params.get(name);
  return Object.keys(texts).length > 0 ? texts : null;
}

function stored() {
  try {
    return JSON.parse(localStorage.getItem(storageKey) || 'null');
  } catch {
    return null;
  }
}

function keep() {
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
function startTexts() {
  for (const id of Object.values(fields)) {
    const element = box(id);
    if (element.tagName !== 'INPUT' || !element.defaultValue.includes('.')) continue;
    if (env.withTexts(env.core, [element.defaultValue, env.separator()], env.core._StartText)) {
      element.value = text(kStartText);
    }
  }
}

// ---- Files: the table as CSV, the wheels as JSON.

function download(name, type, content) {
  const url = URL.createObjectURL(new Blob([content], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The table's texts as the core wrote them; under a decimal comma the
// fields are parted by ";", as a spreadsheet in that language reads them.
function csv() {
  const between = env.separator() === ',' ? ';' : ',';
  const field = (value) => (value.includes(between) || /["\r\n]/.test(value) ? `"${value.replaceAll('"', '""')}"` : value);
  const unit = valueOf('unit');
  const header = ['Crests', `Tracking diameter (${unit})`, `Difference: tracking - work (${unit})`, `Blank diameter (${unit})`,
    'Share of the pitch (%)', 'Verdict'];
  return [header, ...lastRows.map(([, ...cells]) => cells.slice(0, 6))]
    .map((row) => row.map(field).join(between)).join('\r\n') + '\r\n';
}

// ---- My wheels.

// The list shows a page of its wheels at a time.
const listRows = 100;
let listPage = 0;

// The last change of the list that can be undone: the list before it, the
// list it made, the wheel then picked and the words for its undoing.
let undoable = null;

// The list on the page holding the wheel `selected` (an index), picked;
// else on the page it was.
function showWheels(selected) {
  const picked = selected !== undefined && selected >= 0 && selected < wheels.length;
  listPage = turned(picked ? Math.trunc(selected / listRows) : listPage, 0, Math.max(wheels.length, 1), listRows);
  showListPage();
  if (picked) box('MyWheels').value = String(selected);
  for (const id of ['UseWheel', 'RenameWheel', 'DeleteWheel']) box(id).disabled = wheels.length === 0;
  box('ExportWheels').disabled = wheels.length === 0;
  showRanking();
  markOverflow();
}

function showListPage() {
  const first = listPage * listRows;
  const options = document.createDocumentFragment();
  wheels.slice(first, first + listRows).forEach((wheel, k) => options.append(new Option(wheel.name, String(first + k))));
  box('MyWheels').replaceChildren(options);
  showPager('List', wheels.length, listRows, listPage);
}

function turnListPage(step) {
  listPage = turned(listPage, step, wheels.length, listRows);
  showListPage();
}

// The list's message; with `undo`, an Undo button after it.
function say(message, undo = null) {
  undoable = undo;
  const status = box('WheelsStatus');
  status.replaceChildren(message);
  if (!undo) return;
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = 'Undo';
  button.addEventListener('click', undoLast);
  status.append(' ', button);
}

// Keeps the list `next` (and says `message`) if the browser keeps it;
// `undone`, where given, is the message for undoing this change.
function keepWheels(next, selected, message, undone = null) {
  if (!storeWheels(next)) {
    say('This browser would not keep the wheels (its storage is off or full); the list is unchanged.');
    return;
  }
  const before = wheels;
  const picked = chosen();
  wheels = next;
  showWheels(selected);
  say(message, undone && { before, after: next, picked, undone });
}

function undoLast() {
  const undo = undoable;
  if (!undo || wheels !== undo.after) {
    say('The list has changed since; there is nothing to undo.');
    return;
  }
  keepWheels(undo.before, undo.picked, undo.undone);
}

const chosen = () => {
  const index = Number(box('MyWheels').value);
  return box('MyWheels').value !== '' && wheels[index] ? index : -1;
};

// Why a name or a wheel cannot be kept as it is, or '' where it can.
function nameProblem(name) {
  return name.length > maxText ? `A name has at most ${maxText} characters; this one has ${name.length}.` : '';
}
function wheelProblem(wheel) {
  for (const name of ['value', 'teeth', 'angle', 'tilt']) {
    const { length } = wheel[name];
    if (length > maxText) {
      return `A saved wheel's texts have at most ${maxText} characters; ${box(fields[name]).labels[0].textContent} `
        + `has ${length}.`;
    }
  }
  return keepable(wheel) ? '' : 'This wheel cannot be kept as it is.';
}

function saveWheel() {
  const name = box('WheelName').value.trim();
  const refused = (problem) => {
    say(problem);
    box('WheelName').focus();
  };
  if (!name) return refused('Give the wheel a name first.');
  if (nameProblem(name)) return refused(`${nameProblem(name)} Nothing was saved.`);
  const wheel = { name, ...panelWheel(), unit: valueOf('unit') };
  // A pitch without a unit of its own is in the work's: it keeps that unit.
  if (wheel.form === 'pitch' && !/(mm|in)\s*$/.test(wheel.value)) wheel.value = `${wheel.value.trim()}${wheel.unit}`;
  if (wheelProblem(wheel)) return refused(`${wheelProblem(wheel)} Nothing was saved.`);
  const index = wheels.findIndex((kept) => kept.name === name);
  if (index < 0 && wheels.length >= maxWheels) {
    return refused(`The list holds at most ${maxWheels} wheels; delete one first. Nothing was saved.`);
  }
  const next = [...wheels];
  if (index >= 0) next[index] = wheel;
  else next.push(wheel);
  return index >= 0
    ? keepWheels(next, index, `Saved over "${name}".`, `"${name}" is back as it was.`)
    : keepWheels(next, next.length - 1, `Saved "${name}".`);
}

function renameWheel() {
  const index = chosen();
  const name = box('WheelName').value.trim();
  if (index < 0) return say('Pick a wheel in the list first.');
  if (!name) return say('Type the new name into Name first.');
  if (nameProblem(name)) return say(`${nameProblem(name)} The wheel keeps its name.`);
  if (wheels.some((wheel, k) => k !== index && wheel.name === name)) return say(`A wheel is already named "${name}".`);
  const old = wheels[index].name;
  const next = wheels.map((wheel, k) => (k === index ? { ...wheel, name } : wheel));
  return keepWheels(next, index, `Renamed "${old}" to "${name}".`);
}

function deleteWheel() {
  const index = chosen();
  if (index < 0) return say('Pick a wheel in the list first.');
  const { name } = wheels[index];
  return keepWheels(wheels.filter((_, k) => k !== index), Math.min(index, wheels.length - 2), `Deleted "${name}".`,
    `"${name}" is back.`);
}

function useWheel(wheel) {
  applyTexts({ form: wheel.form, pattern: wheel.pattern, value: wheel.value, teeth: wheel.teeth, angle: wheel.angle,
    tilt: wheel.tilt });
  if (wheel.form === 'teeth') applyTexts({ unit: wheel.unit });
  render();
  keep();
}

async function importWheels(file) {
  try {
    checkFileSize(file);
    const imported = parseExport(await file.text());
    const next = merged(wheels, imported);
    keepWheels(next, undefined, `Imported ${imported.length} wheels from ${file.name}; the list has ${next.length}.`,
      'The import is undone: the list is as it was.');
  } catch (error) {
    if (!(error instanceof ImportRefused)) throw error;
    say(`${error.message} The list is unchanged.`);
  }
}

function listen() {
  const changed = () => {
    render();
    keep();
  };
  box('PanelInputs').addEventListener('input', changed);
  box('PanelInputs').addEventListener('submit', (event) => event.preventDefault());
  for (const id of ['MeasuredDiameter', 'CountedTeeth']) {
    box(id).addEventListener('input', () => {
      renderIdentity();
      keep();
    });
  }
  box('Unit').addEventListener('input', () => {
    linkedUnit = null;
    renderIdentity();
  });
  box('MoreRows').addEventListener('click', () => {
    each = Math.min(each + 3, maxEach);
    changed();
  });
  box('DownloadCsv').addEventListener('click', () => download('tracking-diameters.csv', 'text/csv;charset=utf-8', csv()));
  box('Print').addEventListener('click', () => print());
  box('SaveWheel').addEventListener('click', saveWheel);
  box('MyWheels').addEventListener('change', () => {
    if (chosen() >= 0) box('WheelName').value = wheels[chosen()].name;
  });
  // A double click or Enter on a saved wheel uses it, as the Use button does.
  box('MyWheels').addEventListener('dblclick', () => chosen() >= 0 && useWheel(wheels[chosen()]));
  box('MyWheels').addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || chosen() < 0) return;
    event.preventDefault();
    useWheel(wheels[chosen()]);
  });
  box('UseWheel').addEventListener('click', () => {
    if (chosen() < 0) say('Pick a wheel in the list first.');
    else useWheel(wheels[chosen()]);
  });
  box('RenameWheel').addEventListener('click', renameWheel);
  box('DeleteWheel').addEventListener('click', deleteWheel);
  box('ListPrevious').addEventListener('click', () => turnListPage(-1));
  box('ListNext').addEventListener('click', () => turnListPage(1));
  box('RankingPrevious').addEventListener('click', () => turnRankingPage(-1));
  box('RankingNext').addEventListener('click', () => turnRankingPage(1));
  box('ExportWheels').addEventListener('click', () => {
    download('orbisk-wheels.json', 'application/json', exportText(wheels));
    say(`Exported ${wheels.length} wheels.`);
  });
  box('ImportWheels').addEventListener('change', (event) => {
    const [file] = event.target.files;
    if (file) importWheels(file).finally(() => { event.target.value = ''; });
  });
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
  addEventListener('storage', (event) => {
    if (event.key !== 'orbisk-wheels') return;
    wheels = loadWheels();
    showWheels();
  });
}

// Fills the panel: the inputs from a shared link, else from the last
// visit, else the page's start texts; then its answer.
export function startPanel(environment) {
  env = environment;
  // The panel's boxes, from the page's template, after the window's.
  document.querySelector('main').append(box('PlanningPanel').content);
  const last = stored();
  const linked = fromAddress();
  if (linked || last) {
    applyTexts(last ?? {});
    if (Number.isInteger(last?.each)) each = Math.min(Math.max(last.each, 1), maxEach);
    if (linked) applyTexts(linked);
  } else {
    startTexts();
  }
  wheels = loadWheels();
  listen();
  render();
  showWheels();
  renderIdentity();
  document.documentElement.dataset.panel = '';
}
