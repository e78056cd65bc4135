// The page's calls into the core (web/binding.cpp). Each binding function
// takes one text, a request (an object of texts by name, sent as JSON, or a
// file's text as it is), and answers with one JSON object that the page
// reads by name: its outcome ("answered", "refused", "misused", "fault"),
// the message when not answered, the notes, and the request's own fields,
// every text as the core wrote it. The build writes this file into the
// page's script before app.js; the planning panel gets `ask` from app.js.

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
// none.
function ask(core, name, request) {
  const call = core[`_${name}`];
  let answer;
  if (request === undefined) {
    answer = call();
  } else {
    const text = typeof request === 'string' ? request : JSON.stringify(request);
    const block = core._malloc(3 * text.length + 1);
    try {
      // The heap read after the allocation, which may have grown it.
      answer = call(block, writeText(core.HEAPU8, block, text));
    } finally {
      core._free(block);
    }
  }
  return JSON.parse(decoder.decode(core.HEAPU8.subarray(answer, answer + core._AnswerLength())));
}
