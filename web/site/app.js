// The page: the planner (panel/, which the build writes in before this
// code) and, a step away at the address "#window", the classic window's
// five boxes, over the core in WebAssembly. Every reading, every figure and
// every message comes from the core as text, asked by name through core.js;
// this code only moves texts between the window's boxes and the core, reads
// the browser's decimal separator, shows the error box, shows one tool or
// the other, and says why when the core cannot start. The build writes it
// into the page, in a function of its own after the core's factory, at the
// end of the page's body, where the parser runs it once every box is
// parsed. The first answers are shown at once from the core's answers kept
// for the same requests (core.js), while the core's program is fetched and
// compiled apart from the page's thread; where one is not kept, once the
// core has started. Either way the boxes are answered by the core from
// then on.

// The decimal separator of the browser's languages, read again whenever the
// browser announces a change of them; the next recalculation uses it.
function browserSeparator() {
  const parts = new Intl.NumberFormat(navigator.languages).formatToParts(1.5);
  return parts.find((part) => part.type === 'decimal')?.value || '.';
}

// Reading it loads the browser's number formats, the slowest step of
// start-up by far. For the languages met most often the page knows the
// separator at once: these are the separators that the number formats give
// them (page_test.mjs compares the list with the browser's own). The page
// still reads it from the number formats once the outputs are shown, and
// writes the outputs again should the two ever differ.
const knownSeparators = new Map([
  ...['en', 'en-US', 'en-GB', 'en-AU', 'en-CA', 'en-IE', 'en-IN', 'en-NZ', 'ja', 'ja-JP', 'zh', 'zh-CN', 'zh-TW',
    'zh-HK', 'ko', 'ko-KR', 'he', 'he-IL', 'th', 'th-TH', 'es-MX', 'es-US', 'de-CH'].map((tag) => [tag, '.']),
  ...['de', 'de-DE', 'de-AT', 'fr', 'fr-FR', 'fr-BE', 'fr-CA', 'es', 'es-ES', 'es-AR', 'it', 'it-IT', 'nl', 'nl-NL',
    'nl-BE', 'pt', 'pt-BR', 'pt-PT', 'ru', 'ru-RU', 'pl', 'pl-PL', 'sv', 'sv-SE', 'da', 'da-DK', 'nb', 'nb-NO',
    'fi', 'fi-FI', 'cs', 'cs-CZ', 'tr', 'tr-TR', 'uk', 'uk-UA', 'el', 'el-GR', 'hu', 'hu-HU', 'ro', 'ro-RO',
    'id', 'id-ID', 'vi', 'vi-VN'].map((tag) => [tag, ',']),
]);
let separator = knownSeparators.get(navigator.languages?.[0]) ?? browserSeparator();
addEventListener('languagechange', () => { separator = browserSeparator(); });

// Why the core could not start: the reason of one of the page's sentences
// for it (the template StartFailures, by its data-reason).
class StartFailure extends Error {}

// The core's program, the site's file orbisk.wasm, fetched and compiled
// apart from the page's thread as it arrives, while the page shows its
// first answers; where the server does not call it application/wasm, read
// whole and compiled then. A program that cannot be had, or that does not
// compile (damaged, or WebAssembly blocked by the browser or the page's
// policy), is told from the rest.
const programFile = 'orbisk.wasm';
async function compile() {
  const refused = () => new StartFailure('refused');
  const missing = () => new StartFailure('missing');
  try {
    if (WebAssembly.compileStreaming) {
      try {
        return await WebAssembly.compileStreaming(fetch(programFile));
      } catch (error) {
        // Not served as application/wasm, or not at all: asked again below.
        if (!(error instanceof TypeError)) throw error;
      }
    }
    const response = await fetch(programFile).catch(() => null);
    if (!response?.ok) throw missing();
    return await WebAssembly.compile(await response.arrayBuffer());
  } catch (error) {
    if (error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError) throw refused();
    throw error;
  }
}

// An instance of the compiled program, on the spot where the browser allows
// it on the page's thread (a task sooner), else off it.
async function instantiate(program, imports) {
  try {
    return new WebAssembly.Instance(program, imports);
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    return WebAssembly.instantiate(program, imports);
  }
}

// The core, started once its program is compiled.
async function loadCore() {
  if (typeof WebAssembly !== 'object') throw new StartFailure('no-webassembly');
  const factory = globalThis.OrbiskCore;
  const program = await compile();
  return new Promise((resolve, reject) => {
    factory({
      instantiateWasm(imports, receive) {
        instantiate(program, imports).then((instance) => receive(instance, program)).catch(reject);
        return {};
      },
    }).then((core) => {
      // Where a start's time goes, for the measuring script.
      performance.mark('orbisk-core-started');
      resolve(core);
    }, reject);
  });
}
const box = (id) => document.getElementById(id);
// The window's three input boxes, in their order.
const inputIds = ['Edit1', 'Edit2', 'Edit3'];

// A text written into a box shows its beginning. The browser shows a box
// without the focus from its beginning; only the focused one is scrolled
// back, since scrolling lays the page out at once (at start-up, before its
// first paint).
function show(output, text) {
  output.value = text;
  output.setSelectionRange(0, 0);
  if (document.activeElement === output) output.scrollLeft = 0;
}

// The error box: modal, titled "Orbisk", with the stop icon, the message as
// the core words it, and OK, which has the focus; afterwards the focus goes
// back to the box being edited.
const errorBox = box('ErrorBox');
let returnFocusTo = null;
function showError(text, editedBox) {
  box('ErrorText').textContent = text;
  returnFocusTo = editedBox;
  if (!errorBox.open) errorBox.showModal();
  box('ErrorOk').focus();
}
// Closed by OK or Escape, the box gives the focus back at once, not when its
// close event comes a task later: a key typed straight after goes to the
// edited box, never to the one the browser focuses again meanwhile. The
// close event does it for a box the browser closes by itself.
function giveFocusBack() {
  returnFocusTo?.focus();
  returnFocusTo = null;
}
function closeError() {
  errorBox.close();
  giveFocusBack();
}
box('ErrorOk').addEventListener('click', closeError);
errorBox.addEventListener('cancel', (event) => {
  event.preventDefault();
  closeError();
});
errorBox.addEventListener('close', giveFocusBack);

function recalculate(core, editedBox) {
  const [wheel, teeth, work] = inputIds.map((id) => box(id).value);
  const answer = ask(core, 'Recalculate', { wheel, teeth, work, separator });
  if (answer.count !== undefined) show(box('Edit4'), answer.count);
  if (answer.perfectDiameter !== undefined) show(box('Edit5'), answer.perfectDiameter);
  if (answer.outcome !== 'answered') showError(answer.message, editedBox);
}

// The boxes hold one line: a pasted or dropped text keeps its first line,
// as a single-line box does on the desktop (the browser would join the lines).
function keepFirstLine(event) {
  const transfer = event.clipboardData || event.dataTransfer;
  const text = transfer?.getData('text/plain') ?? '';
  const lineBreak = text.search(/[\r\n]/);
  if (lineBreak < 0) return;
  event.preventDefault();
  const target = event.target;
  target.focus();
  if (!document.execCommand('insertText', false, text.slice(0, lineBreak))) {
    target.setRangeText(text.slice(0, lineBreak), target.selectionStart, target.selectionEnd, 'end');
    target.dispatchEvent(new Event('input', { bubbles: true }));
  }
}
// For every text box of the page, the planning panel's included, which
// comes later.
for (const kind of ['paste', 'drop']) {
  document.addEventListener(kind, (event) => {
    if (event.target instanceof HTMLInputElement && event.target.type === 'text') keepFirstLine(event);
  });
}

// The form's start texts are written in the page with "." ("19.05"); the
// core writes them as the user would type them under the browser's
// separator, so that the first answer is the one for their values. A text
// typed before the core was ready stays as it is.
const pageTexts = inputIds.map((id) => box(id).defaultValue);
function startTexts(core) {
  inputIds.forEach((id, k) => {
    const answer = ask(core, 'StartText', { text: pageTexts[k], separator });
    if (answer.outcome === 'answered') box(id).defaultValue = answer.text;
  });
}

// Work for after the browser has shown the page with its outputs: once it
// reports the page's first paint, where it reports paints; else after the
// next frame.
function afterShown(work) {
  const later = () => setTimeout(work, 0);
  if (!globalThis.PerformanceObserver?.supportedEntryTypes?.includes('paint')) {
    requestAnimationFrame(later);
    return;
  }
  new PerformanceObserver((_, observer) => {
    observer.disconnect();
    later();
  }).observe({ type: 'paint', buffered: true });
}

// The separator known at once, checked against the browser's number
// formats; should they differ, the start texts and outputs are written again.
function checkSeparator(core) {
  const read = browserSeparator();
  if (read === separator) return;
  separator = read;
  startTexts(core);
  recalculate(core, box('Edit1'));
}

// When the core cannot start, the page says so above the form instead of
// leaving the outputs empty: the sentence for its reason, in the reader's
// language once the page's own texts of it have come (the core, which
// speaks every other sentence, has not started), else in English. Shown
// at once, and again should those texts come after.
function showStartFailure(error) {
  if (!(error instanceof StartFailure)) console.error(error);
  const reason = error instanceof StartFailure ? error.message : 'stopped';
  const message = box('StartFailure');
  const say = () => {
    message.textContent = box('StartFailures').content.querySelector(`[data-reason="${reason}"]`).textContent;
  };
  say();
  message.hidden = false;
  afterLanguage(say);
}

// The tool the address names: the classic window at "#window", else the
// planner (the style sheet shows one or the other by a class of the page,
// and by the address before this script has run); its tab marked, and a
// window opened so with the focus in its first box, as on the desktop.
function showTool(focus) {
  const windowShown = location.hash === '#window';
  document.documentElement.classList.toggle('window-shown', windowShown);
  for (const [id, current] of [['PlannerTab', !windowShown], ['WindowTab', windowShown]]) {
    if (current) box(id).setAttribute('aria-current', 'page');
    else box(id).removeAttribute('aria-current');
  }
  if (windowShown && focus) box('Edit1').focus();
}

// The window's outputs for its start texts.
function fillWindow(core) {
  startTexts(core);
  recalculate(core, box('Edit1'));
  performance.mark('orbisk-outputs-filled');
}

// The first answers, the window's and the planner's, in the order of the
// tool shown first: from the core, or with none yet (null) from the answers
// kept for the same requests (NotStarted where one is missing).
function answerFirst(core) {
  const windowFirst = location.hash === '#window';
  if (windowFirst) fillWindow(core);
  startPanel({ core, ask, separator: () => separator });
  performance.mark('orbisk-planner-answered');
  if (!windowFirst) fillWindow(core);
}

// Where the core cannot start after all, the first answers, which nothing
// could follow, are taken off the page with the reason shown.
function withdrawFirstAnswers() {
  for (const id of ['Edit4', 'Edit5']) box(id).value = '';
  for (const id of ['Setup', 'RoundWork', 'PatternNote']) box(id).textContent = '';
  for (const element of document.querySelectorAll('#Planning .panel-answer, #Verdict')) element.hidden = true;
}

const windowTexts = () => inputIds.map((id) => box(id).value).join('\n');

async function start() {
  // From here the script shows the tools, and the window's section is no
  // longer the address's anchor: the browser, reaching the anchor once the
  // page has loaded, would move the focus from the window's first box.
  box('window').id = 'WindowPart';
  // Opened at the window, its first box takes the focus by its autofocus.
  showTool(false);
  addEventListener('hashchange', () => showTool(true));
  // The first answers at once where every one is kept; else once the core
  // has started. The boxes are parsed: the page's script follows them.
  // Kept answers that the page cannot read (a browser's storage damaged)
  // are passed over in the same way: the core answers again from scratch.
  watchEarly();
  fetchLanguage();
  // The window's texts its first outputs were for; null while no first
  // answer is shown.
  let answeredTexts = null;
  try {
    answerFirst(null);
    answeredTexts = windowTexts();
  } catch (error) {
    if (!(error instanceof NotStarted)) console.warn('The first answers wait for the core:', error);
  }
  // The program, which the page asked for as it was read (its preload),
  // compiled.
  let core;
  try {
    core = await loadCore();
  } catch (error) {
    if (answeredTexts !== null) withdrawFirstAnswers();
    throw error;
  }
  await giveCatalog(core, addCatalog);
  if (answeredTexts === null) answerFirst(core);
  // A window's text typed before the core had started, answered now.
  else if (windowTexts() !== answeredTexts) {
    recalculate(core, inputIds.includes(document.activeElement?.id) ? document.activeElement : box('Edit1'));
  }
  for (const id of inputIds) {
    box(id).addEventListener('input', (event) => {
      recalculate(core, event.target);
    });
  }
  resumePanel(core);
  if (location.hash === '#window') {
    // The first box focused by its autofocus, or here where the browser
    // passed it over (the window was not yet shown when it looked).
    await new Promise((done) => requestAnimationFrame(done));
    if (location.hash === '#window' && document.activeElement === document.body) box('Edit1').focus();
  }
  document.documentElement.dataset.ready = '';
  // Once the browser has shown the page: the separator checked when it is
  // idle.
  afterShown(() => {
    const idle = globalThis.requestIdleCallback ?? ((work) => setTimeout(work, 0));
    idle(() => checkSeparator(core));
  });
}

// The service worker, which keeps the site for offline use, is registered
// once the outputs are filled, so that it does not delay them.
start().catch(showStartFailure).finally(() => {
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
});
