// The planning panel: a wheel as it is sold and a work diameter of its own,
// below the window, answering "Will it track?" in words, a drawing, plain
// sentences and a table, with the machinist's saved wheels beside it. It
// starts once the window's outputs are filled (app.js imports it then).
// Every figure, number text, verdict and message comes from the core,
// whose answers this module reads by name and lays out; its other modules
// draw the scale (scale.js), keep the inputs (inputs.js), rank the saved
// wheels (ranking.js), keep their list (my-wheels.js, wheels.js) and hand
// out files (files.js).
import { ask, box, env } from './context.js';
import { csv, download } from './files.js';
import {
  applyTexts, forgetLinkedUnit, fromAddress, keep, panelWheel, panelWork, shareLink, startTexts, stored, valueOf,
} from './inputs.js';
import { cell, marks, markOverflow, verdictCell } from './layout.js';
import { rankWheels, startWheels } from './my-wheels.js';
import { turnRankingPage } from './ranking.js';
import { drawScale } from './scale.js';

const valueLabels = { teeth: 'Wheel diameter', pitch: 'Circular pitch', tpi: 'Teeth per inch', dp: 'Diametral pitch' };
const roleNames = { below: 'at or below', above: 'above' };
const maxEach = 15;

let each = 3;  // rows at or below the work diameter, and above it
let lastRows = [];
let identified = null;

const angled = (pattern) => pattern === 'diagonal' || pattern === 'diamond';

// The wheel's boxes as its form and pattern have them: the teeth for a
// wheel given by diameter and teeth, the angle for a patterned wheel, and
// the marking rule where a pattern does not change the tracking.
function shapeInputs() {
  const form = valueOf('form');
  const pattern = valueOf('pattern');
  box('WheelValueLabel').textContent = valueLabels[form];
  for (const element of document.querySelectorAll('#Planning .teeth-only')) element.hidden = form !== 'teeth';
  for (const element of document.querySelectorAll('#Planning .angled-only')) element.hidden = !angled(pattern);
  const answer = ask('WheelForm', { form, pattern, separator: env.separator() });
  box('PatternNote').textContent = angled(pattern) ? answer.helixNote ?? '' : '';
  box('Markings').replaceChildren(...(answer.markings ?? []).map((marking) => new Option(marking)));
}

function showRows() {
  const body = box('PlanTable').tBodies[0];
  body.replaceChildren();
  for (const entry of lastRows) {
    const row = body.insertRow();
    if (entry.role) row.className = entry.role;
    const head = cell(row, entry.crests, true);
    if (roleNames[entry.role]) {
      const note = document.createElement('span');
      note.className = 'role';
      note.textContent = roleNames[entry.role];
      head.append(note);
    }
    for (const content of [entry.diameter, entry.difference, entry.blank, entry.share]) cell(row, content);
    verdictCell(row, entry.verdict, entry.verdictName);
  }
}

// The verdict, from CheckBlank's answer; none where it is not answered.
function showCheck(check) {
  const part = box('VerdictPart');
  if (!check) {
    drawScale(null);
    part.hidden = true;
    return;
  }
  part.hidden = false;
  box('Verdict').className = `verdict verdict-${check.verdictName}`;
  box('VerdictMark').textContent = marks[check.verdictName];
  box('VerdictWord').textContent = check.verdict;
  box('VerdictShare').textContent = `${check.share} % of the pitch`;
  box('VerdictSummary').textContent = check.summary;
  box('ScaleText').textContent = check.scale;
  drawScale(check);
}

// What to change, from FitBlank's answer; nothing where it is not answered.
function showFit(fit) {
  const list = box('Fit');
  list.replaceChildren();
  box('FitNotes').textContent = fit ? fit.notes.map((note) => `${note}\n`).join('') : '';
  if (!fit) return;
  // A list for each count's changes, then one for a blank that tracks as
  // it is and the trade's standard wheels on it.
  const others = [fit.already, ...fit.wheels].filter((sentence) => sentence);
  for (const group of [...fit.rows.map((row) => row.sentences), others]) {
    if (group.length === 0) continue;
    const sentences = document.createElement('ul');
    for (const sentence of group) {
      const item = document.createElement('li');
      item.textContent = sentence;
      sentences.append(item);
    }
    list.append(sentences);
  }
}

// The panel's answer for its inputs, from the core.
function render() {
  shapeInputs();
  const request = { wheel: panelWheel(), work: panelWork(), separator: env.separator() };
  const messages = [];
  const plan = ask('PlanRows', { ...request, each });
  const planned = plan.outcome === 'answered';
  box('Setup').textContent = plan.setup;
  box('RoundWork').textContent = plan.round;
  lastRows = planned ? plan.rows : [];
  box('PlanNotes').textContent = planned ? plan.notes.map((note) => `${note}\n`).join('') : '';
  if (!planned) messages.push(plan.message);
  showRows();
  const check = planned ? ask('CheckBlank', request) : null;
  if (check && check.outcome !== 'answered') messages.push(check.message);
  showCheck(check?.outcome === 'answered' ? check : null);
  const fit = planned ? ask('FitBlank', request) : null;
  if (fit && fit.outcome !== 'answered') messages.push(fit.message);
  showFit(fit?.outcome === 'answered' ? fit : null);
  box('PlanStatus').textContent = [...new Set(messages)].join(' ');
  box('MoreRows').disabled = each >= maxEach;
  box('ShareLink').href = shareLink();
  rankWheels();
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
  box('Unit').addEventListener('input', () => {
    forgetLinkedUnit();
    renderIdentity();
  });
  box('MoreRows').addEventListener('click', () => {
    each = Math.min(each + 3, maxEach);
    changed();
  });
  box('DownloadCsv').addEventListener('click', () => download('tracking-diameters.csv', 'text/csv;charset=utf-8',
    csv(lastRows, valueOf('unit'))));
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

// Fills the panel: the inputs from a shared link, else from the last
// visit, else the page's start texts; then its answer.
export function startPanel(environment) {
  Object.assign(env, environment);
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
  listen();
  startWheels(useWheel);
  render();
  renderIdentity();
  document.documentElement.dataset.panel = '';
}
