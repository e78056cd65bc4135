// The page's calls into the core (web/binding.cpp). Each binding function
// takes one text, a request (an object of texts by name, sent as JSON), or
// none, and answers with one JSON object that the page reads by name (the
// classic window's: its outcome, "answered", "refused", "misused" or
// "fault", the message when not answered and its own fields; the
// planner's: its screen), every text as the core wrote it. The build writes this file into the
// page's script before app.js; the planning panel gets `ask` from app.js.
//
// Before the core has started, the page shows its first answers from the
// core's own answers to the same requests, kept: those the build asked for
// the page's start texts (`startAnswers`, which the build writes before this
// file, web/tools/start-answers.mjs) and those this browser kept from its
// last visit, for the inputs it left (the planner's start, asked as the
// page is left). A request neither holds waits for the
// core (NotStarted). Each answer is the core's text for exactly that
// request and that program (`programVersion`), so the page shows nothing
// the core would not.

class NotStarted extends Error {}

// The requests that open the page, whose last answers (a few of each) the
// page keeps when it is left; and the answers kept from the last visit.
const firstRequests = ['StartText', 'Recalculate', 'PlannerStart'];
const keptEach = 6;
const keptKey = 'orbisk-first-answers';
const lastAnswers = new Map(firstRequests.map((name) => [name, new Map()]));
const keptAnswers = (() => {
  try {
    const kept = JSON.parse(localStorage.getItem(keptKey) || 'null');
    return kept?.program === programVersion && kept.answers && typeof kept.answers === 'object' ? kept.answers : {};
  } catch {
    return {};
  }
})();
function keepAnswers() {
  const answers = Object.fromEntries([...lastAnswers.values()].flatMap((last) => [...last]));
  if (Object.keys(answers).length === 0) return;
  try {
    localStorage.setItem(keptKey, JSON.stringify({ program: programVersion, answers }));
  } catch {
    // A browser that keeps nothing still answers, once its core has started.
  }
}
addEventListener('pagehide', keepAnswers);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') keepAnswers();
});

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Writes a text as UTF-8 into `heap` at `at`, which has room for three
// bytes a UTF-16 unit; returns its length in bytes. A short ASCII text, as
// most are, byte by byte without a call into the browser; a long one (a
// list of wheels) by the browser's encoder at once.
function writeText(heap, at, text) {
  if (text.length > 256) return encoder.encodeInto(text, heap.subarray(at, at + 3 * text.length)).written;
  for (let k = 0; k < text.length; ++k) {
    const unit = text.charCodeAt(k);
    if (unit >= 0x80) return encoder.encodeInto(text, heap.subarray(at, at + 3 * text.length)).written;
    heap[at + k] = unit;
  }
  return text.length;
}

// The answer of the core's function `name` to `request`: an object, sent
// as JSON; a text, sent as it is; or nothing, for a function that takes
// none. With no core yet (null), the answer kept for it, else NotStarted.
// The answer is kept as the answer of `keptAs` to the same request.
function ask(core, name, request, keptAs = name) {
  const text = request === undefined ? '' : typeof request === 'string' ? request : JSON.stringify(request);
  const key = `${keptAs} ${text}`;
  if (!core) {
    const kept = [startAnswers, keptAnswers].find((answers) => Object.hasOwn(answers, key))?.[key];
    if (typeof kept !== 'string') throw new NotStarted(name);
    try {
      return JSON.parse(kept);
    } catch {
      // None kept, or none that reads.
      throw new NotStarted(name);
    }
  }
  const call = core[`_${name}`];
  let answer;
  if (request === undefined) {
    answer = call();
  } else {
    const block = core._malloc(3 * text.length + 1);
    try {
      // The heap read after the allocation, which may have grown it.
      answer = call(block, writeText(core.HEAPU8, block, text));
    } finally {
      core._free(block);
    }
  }
  const answerText = decoder.decode(core.HEAPU8.subarray(answer, answer + core._AnswerLength()));
  const last = lastAnswers.get(keptAs);
  if (last) {
    last.delete(key);
    last.set(key, answerText);
    if (last.size > keptEach) last.delete(last.keys().next().value);
  }
  return JSON.parse(answerText);
}

// Hands the core the catalog of `language` ("de"), the bytes of its .mo
// file; false where they are no catalog.
function addCatalog(core, language, bytes) {
  const name = encoder.encode(language);
  const block = core._malloc(name.length + bytes.length + 1);
  try {
    core.HEAPU8.set(name, block);
    core.HEAPU8.set(bytes, block + name.length);
    const answer = core._AddCatalog(block, name.length, block + name.length, bytes.length);
    return JSON.parse(decoder.decode(core.HEAPU8.subarray(answer, answer + core._AnswerLength()))).outcome === 'answered';
  } finally {
    core._free(block);
  }
}
