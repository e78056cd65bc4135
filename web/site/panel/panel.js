// The planner: a wheel as it is sold and a work diameter, answering "Will
// it track?" in words, a drawing, plain sentences and a table (round the
// work diameter or over a range), with the machinist's saved wheels beside
// it; the page opens on it. The core holds the planner (its model, in
// web/binding.cpp): every input event, button and file here becomes one
// command, and the screen it answers with is laid out as it comes, its
// texts as the core wrote them. This module starts the planner, sends the
// commands and lays out the answer; boxes.js lays out the boxes, wheels.js
// the saved wheels, scale.js the drawing. What the page keeps for the core
// (the inputs, the saved wheels) and the address (the link's inputs) are
// the core's texts, stored and read back as they are.
import { ask, box, env } from './context.js';
import { setCommand, showBoxes } from './boxes.js';
import { download } from './files.js';
import {
  fillRows, holdLayout, marks, markOverflow, releaseLayout, setHidden, setText, verdictContent,
} from './layout.js';
import {
  language, languageFiles, linkLanguage, listLanguages, showLanguage,
} from './language.js';
import { drawScale } from './scale.js';
import { keepWheels, listenWheels, showWheels, storedWheels } from './wheels.js';

const inputsKey = 'orbisk-panel';

function storedInputs() {
  try {
    return localStorage.getItem(inputsKey) ?? '';
  } catch {
    return '';
  }
}

// The link's inputs in the address, by box name; none at the classic
// window's address. The language it may name is the reader's to take
// (language.js), not an input.
function addressLink() {
  const hash = location.hash.slice(1);
  const params = new URLSearchParams(hash === 'window' ? '' : hash);
  linkLanguage(params);
  const link = {};
  for (const [name, text] of params) link[name] = text;
  return { link };
}

// The planner's start: the separator, the reader's language (none named
// for English), the inputs kept from the last session and the link's. The
// same inputs make the same request, whose answer the page may hold before
// its core has started (core.js).
const startRequest = () => ({
  separator: env.separator(), ...(language.spoken ? { language: language.spoken } : {}), kept: storedInputs(),
  ...addressLink(),
});

// ---- Laying out the screen.

// The table's rows; a column with nothing in any row (the blank diameter
// and the growth without a growth; difference, share and verdict over a
// range) not shown.
function showRows(rows) {
  const table = box('PlanTable');
  const columns = ['crests', 'diameter', 'difference', 'blank', 'growth', 'share', 'verdict'];
  fillRows(table.tBodies[0], rows.map((entry) => ({
    className: entry.role,
    cells: [
      { text: entry.crests, header: true, note: entry.roleText },
      ...[entry.diameter, entry.difference, entry.blank, entry.growth, entry.share].map((text) => ({ text: text ?? '' })),
      entry.verdict === undefined ? { text: '' } : verdictContent(entry.verdict, entry.verdictName),
    ],
  })));
  columns.forEach((name, k) => {
    const empty = rows.every((entry) => !entry[name]);
    for (const line of table.rows) setHidden(line.cells[k], empty);
  });
}

// The verdict bar, never blank: the verdict, or what it waits for; and
// the verdict's part with its drawing where there is one, headed by what
// to do (which a phone shows in the bar instead, in view as the page
// scrolls).
function showVerdict(screen) {
  const { check } = screen.plan;
  const action = check ? screen.plan.action ?? '' : '';
  for (const id of ['Action', 'BarAction']) {
    setText(box(id), action);
    setHidden(box(id), !action);
  }
  setText(box('ShareMeaning'), screen.plan.shareMeaning ?? '');
  setHidden(box('VerdictPart'), !check);
  const texts = check ? [marks[check.verdictName], check.verdict, screen.verdictShare, check.summary, check.scale]
    : ['', screen.waiting, '', '', ''];
  ['VerdictMark', 'VerdictWord', 'VerdictShare', 'VerdictSummary', 'ScaleText'].forEach((id, k) => setText(box(id), texts[k]));
  const className = `verdict verdict-${check ? check.verdictName : 'waiting'}`;
  if (box('Verdict').className !== className) box('Verdict').className = className;
  setHidden(box('Verdict'), false);
  drawScale(check ?? null);
}

// What to change: a list for each count's changes, then one for a blank
// that tracks as it is and the trade's standard wheels on it; the lists
// and their items kept and only the sentences that changed written.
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

// Items of a list written again only where they changed.
function showItems(list, texts, make) {
  while (list.children.length > texts.length) list.lastElementChild.remove();
  texts.forEach((text, k) => setText(list.children[k] ?? list.appendChild(make()), text));
}

// The unmarked wheel: every term the core gives with its description, and
// every note.
let identityShown = '';
function showIdentity(identify) {
  const key = JSON.stringify(identify.entries);
  if (key !== identityShown) {
    identityShown = key;
    box('Identity').replaceChildren(...identify.entries.flatMap(([term, description]) => {
      const dt = document.createElement('dt');
      dt.textContent = term;
      const dd = document.createElement('dd');
      dd.textContent = description;
      return [dt, dd];
    }));
  }
  setHidden(box('Identity'), identify.entries.length === 0);
  showItems(box('IdentifyNotes'), identify.notes, () => document.createElement('li'));
  setText(box('IdentifyStatus'), identify.problem.box ? '' : identify.problem.text);
  setHidden(box('UseIdentified'), !identify.usable);
}

// The link of the inputs, as the core hands it; with the language the
// reader chose on the page, for a reader of the link who has none of their
// own.
const linkOf = (screen) => `#${new URLSearchParams([
  ...screen.link, ...(language.chosen ? [['lang', language.spoken || 'en']] : []),
])}`;

// The address follows the inputs once typing pauses: a new address makes
// the browser fetch and decode the page's icon again, some milliseconds a
// time, which a run of keystrokes need not pay each. Before the page is left
// or hidden it is written at once. Meanwhile it holds no link: a reload
// then (which opens the address it had when asked for) opens the inputs as
// kept, never an older link over them.
const addressPause = 300;
let addressTimer = null;
let link = '';
function writeAddress() {
  if (addressTimer === null) return;
  clearTimeout(addressTimer);
  addressTimer = null;
  // The address of the classic window stays its own.
  if (location.hash !== '#window') history.replaceState(null, '', link);
  answerAhead();
}

// The next visit's start, answered by the core without changing the
// planner in use and kept as that start's answer (core.js keeps it as the
// page is left): the inputs as kept, opened at the address as it is or at
// the page's own. Asked once typing pauses, so that leaving costs nothing.
function answerAhead() {
  const request = startRequest();
  for (const next of [request, { ...request, link: {} }]) {
    ask('PlannerOpening', next, 'PlannerStart');
  }
}
function addressSoon() {
  if (addressTimer === null && location.hash && location.hash !== '#window') {
    history.replaceState(null, '', location.pathname + location.search);
  }
  clearTimeout(addressTimer);
  addressTimer = setTimeout(writeAddress, addressPause);
}

// What the core hands the page to keep: the inputs after the user's own
// commands (a page opened and left as it was asks the same start again),
// and the saved wheels where a command changed them, kept or said not to
// be (NotKept, whose answer is laid out in turn).
let keptInputs = null;
function keep(screen, changed) {
  if (changed && screen.keepInputs !== keptInputs) {
    keptInputs = screen.keepInputs;
    try {
      localStorage.setItem(inputsKey, screen.keepInputs);
    } catch {
      // A browser that keeps nothing still answers.
    }
  }
  if (screen.keepWheels !== undefined && !keepWheels(screen.keepWheels)) return apply({ action: 'notKept' });
  return null;
}

let markingsShown = '';
function show(screen, { changed = true, replacing = false, ranking = false } = {}) {
  const messages = new Map();
  if (screen.message.box) messages.set(screen.message.box, screen.message.text);
  if (screen.identify.problem.box) messages.set(screen.identify.problem.box, screen.identify.problem.text);
  showBoxes(screen.boxes, messages);
  const { plan } = screen;
  const answered = plan.outcome === 'answered';
  setText(box('Setup'), plan.setup);
  setText(box('RoundWork'), plan.round ?? '');
  setText(box('PlanNotes'), answered ? plan.notes.map((note) => `${note}\n`).join('') : '');
  setText(box('PatternNote'), screen.patternNote);
  const markings = screen.markings.join('\n');
  if (markings !== markingsShown) {
    markingsShown = markings;
    box('Markings').replaceChildren(...screen.markings.map((marking) => new Option(marking)));
  }
  setText(box('TableTitle'), screen.tableTitle);
  showRows(screen.rows);
  showVerdict(screen);
  showFit(plan.fit);
  setText(box('PlanStatus'), screen.message.box ? '' : screen.message.text);
  setHidden(box('MoreRows'), screen.range);
  box('MoreRows').disabled = !screen.moreRows;
  setHidden(box('RangePages'), !screen.rowsPlace.shown);
  setText(box('RangePlace'), screen.rowsPlace.place);
  box('RangePrevious').disabled = !screen.rowsPlace.previous;
  box('RangeNext').disabled = !screen.rowsPlace.next;
  showIdentity(screen.identify);
  if (env.core) showWheels(screen.wheels, { apply, rank: ranking ? null : rank, replacing });
  link = linkOf(screen);
  for (const id of ['ShareLink', 'PlannerTab']) {
    if (box(id).getAttribute('href') !== link) box(id).setAttribute('href', link);
  }
  markOverflow();
  return keep(screen, changed) ?? screen;
}

// ---- Commands.

// The separator the planner was last given.
let separatorGiven = '';
function answer(command) {
  if (env.separator() !== separatorGiven) {
    separatorGiven = env.separator();
    ask('PlannerApply', { action: 'separator', text: separatorGiven });
  }
  return ask('PlannerApply', command);
}

// Carries out a command and lays out its answer; the address follows.
function apply(command, options = {}) {
  const screen = show(answer(command), options);
  if (options.changed !== false) addressSoon();
  return screen;
}
const rank = () => show(ask('PlannerRank'), { changed: false, ranking: true });

// The planner started afresh from `request`, its answer laid out.
function start(request, options) {
  separatorGiven = request.separator;
  return show(ask('PlannerStart', request), options);
}

// What is typed or chosen in the planner before its core has started, as
// commands in order; once it has, the same start goes to the core and
// they are carried out after it, so that a unit or a marking switched
// meanwhile carries what it would have carried. A file picked meanwhile
// is not kept: it is picked again.
let early = null;
function recordEarly(event) {
  const command = setCommand(event.target);
  if (command) early.push(command);
}
export function watchEarly() {
  early = [];
  box('Planning').addEventListener('input', recordEarly, { capture: true });
}

// The start the first answer was for, and whether the core gave it.
let started = null;
let startedByCore = false;

// Fills the planner with its first answer: from the core, or with none yet
// (env.core null) from the answers kept for the same start (NotStarted
// where none is).
export function startPanel(environment) {
  Object.assign(env, environment);
  holdLayout();
  try {
    started = startRequest();
    start(started, { changed: false });
    startedByCore = Boolean(env.core);
  } finally {
    releaseLayout();
  }
}

// The reader's language files, asked for as the page starts; its texts
// shown as soon as they come.
let readerFiles = null;
export function fetchLanguage() {
  readerFiles = languageFiles(language.spoken);
  if (language.spoken) readerFiles.then((files) => showLanguage(language.spoken, files)).catch(() => {});
}

// `work` done once the reader's texts are shown, or their files have
// failed to come.
export function afterLanguage(work) {
  readerFiles?.then(work, work);
}

// The reader's catalog handed to the core before the core answers: the
// planner's start names the reader's language. Without it (its files not
// to be had) the core answers in English.
export async function giveCatalog(core, addCatalog) {
  env.addCatalog = addCatalog;
  try {
    const files = await readerFiles;
    if (files.catalog) addCatalog(core, language.spoken, files.catalog);
  } catch (error) {
    console.warn(error);  // the page stays in English
  }
}

// The reader's language chosen on the page: its files fetched where they
// have not been, its catalog handed to the core, the page's texts and the
// planner's screen in it.
function chooseLanguage(spoken) {
  languageFiles(spoken).then((files) => {
    if (files.catalog) env.addCatalog(env.core, spoken, files.catalog);
    language.spoken = spoken;
    showLanguage(spoken, files);
    apply({ action: 'language', text: spoken });
  }).catch((error) => {
    console.warn(error);  // the page stays in English
    box('Language').value = language.spoken;
  });
}

function listen() {
  listLanguages(chooseLanguage);
  box('Planning').addEventListener('input', (event) => {
    const command = setCommand(event.target);
    if (command) apply(command);
  });
  box('PanelInputs').addEventListener('submit', (event) => event.preventDefault());
  const buttons = [['MoreRows', 'moreRows'], ['RangePrevious', 'previousRows'], ['RangeNext', 'nextRows']];
  for (const [id, action] of buttons) box(id).addEventListener('click', () => apply({ action }));
  box('UseIdentified').addEventListener('click', () => {
    apply({ action: 'useIdentified' });
    box('Setup').scrollIntoView({ block: 'nearest' });
  });
  box('DownloadCsv').addEventListener('click', () => {
    download('tracking-diameters.csv', 'text/csv;charset=utf-8', ask('PlannerCsv').text);
  });
  box('Print').addEventListener('click', () => print());
  listenWheels(apply, (command) => apply(command, { replacing: true }), () => ask('PlannerExport').text);
  // A link opened in the page: the planner started from it, with the inputs
  // as they are, the saved wheels given again.
  addEventListener('hashchange', () => {
    if (location.hash === '#window' || location.hash === link) return;
    // The address is the link's now, not the inputs' as they were.
    clearTimeout(addressTimer);
    addressTimer = null;
    start(startRequest(), { changed: false });
    apply({ action: 'wheelsKept', text: storedWheels() }, { changed: false });
  });
  addEventListener('languagechange', () => apply({ action: 'separator', text: env.separator() }));
  // Before core.js keeps its answers (which it does at the same events).
  addEventListener('pagehide', writeAddress, { capture: true });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') writeAddress();
  }, { capture: true });
  if ('ResizeObserver' in window) {
    new ResizeObserver(() => {
      drawScale();
      markOverflow();
    }).observe(box('Planning'));
  }
}

// The planner with its core: the start and what was typed meanwhile given
// to it, its boxes listened to, and once its answer is shown the saved
// wheels given to it.
export function resumePanel(core) {
  env.core = core;
  box('Planning').removeEventListener('input', recordEarly, { capture: true });
  const changes = early ?? [];
  early = null;
  if (!startedByCore) {
    if (changes.length === 0) start(started, { changed: false });
    else ask('PlannerStart', started);
  }
  changes.forEach((command, k) => {
    if (k < changes.length - 1) answer(command);
    else apply(command);
  });
  listen();
  requestAnimationFrame(() => setTimeout(() => {
    apply({ action: 'wheelsKept', text: storedWheels() }, { changed: false });
    document.documentElement.dataset.panel = '';
  }, 0));
}
