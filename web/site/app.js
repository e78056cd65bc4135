// The page: the planner (panel/, which the build writes in before this
// code) and, a step away at the address "#window", the classic window's
// five boxes, over the core in WebAssembly. Every reading, every figure and
// every message comes from the core as text, asked by name through core.js;
// this code only moves texts between the window's boxes and the core, reads
// the browser's decimal separator, shows the error box, shows one tool or
// the other, and says why when the core cannot start. The build writes it
// into the page, in a function of its own after the core's factory, where
// the parser runs it once the window's boxes are parsed, the planner's
// following. The planner answers as soon as the core has started and its
// boxes are parsed.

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

// Why the core could not start, in plain words, to end the page's sentence
// "The calculator could not start in this browser: ...".
class StartFailure extends Error {}

// The core's factory OrbiskCore, which the page's script defines before
// this code, carries the WebAssembly program as text in its property
// `program` (web/tools/program-text.mjs): two hexadecimal digits a byte.
// The page brings the whole core, with no further file to wait for.
// Browsers without Uint8Array.fromHex read the digits pair by pair.
const hexDigits = /^(?:[0-9a-f]{2})*$/;
function programBytes(text) {
  if (Uint8Array.fromHex) return Uint8Array.fromHex(text);
  if (!hexDigits.test(text)) throw new RangeError('not a program');
  const bytes = new Uint8Array(text.length / 2);
  for (let k = 0; k < bytes.length; ++k) bytes[k] = parseInt(text.slice(2 * k, 2 * k + 2), 16);
  return bytes;
}

// Compiles the program, telling one that does not compile (damaged, or
// WebAssembly blocked by the browser or the page's policy) from the rest.
// On the spot where the browser allows it on the page's thread, so that the
// outputs are filled in the same task; else (browsers that allow only small
// programs there) off it.
async function compile(text) {
  const refused = () => new StartFailure('its program would not compile: it is damaged, or WebAssembly is ' +
    'blocked here');
  let bytes;
  try {
    bytes = programBytes(text);
  } catch {
    throw refused();
  }
  try {
    try {
      return new WebAssembly.Module(bytes);
    } catch (error) {
      if (!(error instanceof RangeError)) throw error;
      return await WebAssembly.compile(bytes);
    }
  } catch (error) {
    if (error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError) throw refused();
    throw error;
  }
}

// An instance of the compiled program, likewise on the spot where allowed.
async function instantiate(program, imports) {
  try {
    return new WebAssembly.Instance(program, imports);
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    return WebAssembly.instantiate(program, imports);
  }
}

// The core, compiled and started on the spot where the browser allows it,
// so that the outputs are filled while the page is being read.
async function loadCore() {
  if (typeof WebAssembly !== 'object') throw new StartFailure('WebAssembly is missing or turned off');
  const factory = globalThis.OrbiskCore;
  const program = await compile(factory.program);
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
const corePromise = loadCore();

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
box('ErrorOk').addEventListener('click', () => errorBox.close());
errorBox.addEventListener('close', () => {
  returnFocusTo?.focus();
  returnFocusTo = null;
});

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
// leaving the outputs empty.
function showStartFailure(error) {
  if (!(error instanceof StartFailure)) console.error(error);
  const reason = error instanceof StartFailure ? error.message
    : 'its program stopped with an error while starting';
  const message = box('StartFailure');
  message.textContent = `The calculator could not start in this browser: ${reason}.`;
  message.hidden = false;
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

async function start() {
  // From here the script shows the tools, and the window's section is no
  // longer the address's anchor: the browser, reaching the anchor once the
  // page has loaded, would move the focus from the window's first box.
  box('window').id = 'WindowPart';
  // Opened at the window, its first box takes the focus by its autofocus.
  showTool(false);
  addEventListener('hashchange', () => showTool(true));
  const core = await corePromise;
  const fillWindow = () => {
    startTexts(core);
    for (const id of inputIds) {
      box(id).addEventListener('input', (event) => {
        recalculate(core, event.target);
      });
    }
    recalculate(core, box('Edit1'));
    performance.mark('orbisk-outputs-filled');
  };
  const answerPlanner = () => {
    startPanel({ core, ask, separator: () => separator });
    performance.mark('orbisk-planner-answered');
  };
  // The window's boxes are parsed; the planner's, which follow this script,
  // once the page is.
  const parsed = document.readyState !== 'loading' ? Promise.resolve()
    : new Promise((done) => document.addEventListener('DOMContentLoaded', done, { once: true }));
  // The tool shown first.
  if (location.hash === '#window') {
    fillWindow();
    await parsed;
    answerPlanner();
    // The first box focused by its autofocus, or here where the browser
    // passed it over (the window was not yet shown when it looked).
    await new Promise((done) => requestAnimationFrame(done));
    if (location.hash === '#window' && document.activeElement === document.body) box('Edit1').focus();
  } else {
    await parsed;
    answerPlanner();
    fillWindow();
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
