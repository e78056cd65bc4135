// The page opened in a document model without layout (Debian's jsdom),
// with the real core it fetches from the site: for the tests of the
// planner's events, commands and layout (panel_dom_test.mjs) and for the
// build's start answers (web/tools/start-answers.mjs, which shares
// web/tools/site-dom.mjs with it).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

import { panelStarted, serveSite } from '../tools/site-dom.mjs';

const require = createRequire(import.meta.url);
const { JSDOM, VirtualConsole } = require('jsdom');

// The page of `site` at `path` under `language`, with `storage` (texts by
// key) in its local storage before it runs; resolves once its planner has
// its core and its saved wheels (data-panel), with the window and the
// errors it reported; what it fetches is added to `fetched`. The site's
// files named in `missing` are not found (404); with `started` false it
// resolves at once, without waiting for the planner.
export async function openPage(site, {
  path = '', language = 'en-US', storage = {}, fetched = [], missing = [], started = true,
} = {}) {
  const html = readFileSync(join(site, 'index.html'), 'utf8');
  const errors = [];
  const virtualConsole = new VirtualConsole();
  virtualConsole.on('jsdomError', (error) => {
    // The style sheet uses what jsdom's own parser does not read.
    if (!/Could not parse CSS stylesheet/.test(error.message)) errors.push(error.stack ?? error.message);
  });
  virtualConsole.on('error', (...texts) => errors.push(texts.join(' ')));
  virtualConsole.on('warn', (...texts) => errors.push(texts.join(' ')));
  const dom = new JSDOM(html, {
    url: `http://localhost/${path}`, runScripts: 'dangerously', pretendToBeVisual: true, virtualConsole,
    beforeParse(window) {
      Object.defineProperty(window.navigator, 'languages', { value: [language] });
      window.TextEncoder = TextEncoder;
      window.TextDecoder = TextDecoder;
      window.performance.mark ??= () => {};
      // What a document model without layout leaves out: scrolling, and
      // the drawing's text measured (as none wide).
      window.Element.prototype.scrollIntoView ??= () => {};
      window.SVGElement.prototype.getComputedTextLength ??= () => 0;
      for (const [key, text] of Object.entries(storage)) window.localStorage.setItem(key, text);
      serveSite(window, site, fetched);
      const served = window.fetch;
      window.fetch = (url) => (missing.includes(new URL(url, window.location.href).pathname.slice(1))
        ? Promise.resolve(new Response(null, { status: 404 })) : served(url));
    },
  });
  const { window } = dom;
  if (started) await panelStarted(window, errors, '');
  return { window, document: window.document, errors };
}

// The next frames drawn, and the tasks they set going run.
export const frames = (window) => new Promise((done) => {
  window.requestAnimationFrame(() => window.setTimeout(() => window.requestAnimationFrame(() => window.setTimeout(done, 0)), 0));
});

// A box given a text, or a list a choice, as typing or choosing does: its
// value, then its input event.
export function type(window, id, text) {
  const element = window.document.getElementById(id);
  element.value = text;
  element.dispatchEvent(new window.Event('input', { bubbles: true }));
}
