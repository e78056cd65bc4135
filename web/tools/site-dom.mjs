// What the build's start answers (start-answers.mjs) and the tests of the
// planner's scripts (web/test/dom.mjs) share of a page opened in a document
// model without layout (Debian's jsdom): the site's files as a static host
// serves them, and the wait for the planner's start.
import { readFileSync } from 'node:fs';
import { join, normalize, sep } from 'node:path';

// A fetch of `site`'s files, each added to `fetched`; none outside it. The
// page then reads its program whole (this document model's responses are
// not the engine's own, which streaming compilation takes).
export function serveSite(window, site, fetched = []) {
  window.fetch = async (url) => {
    fetched.push(String(url));
    const file = normalize(join(site, new URL(url, window.location.href).pathname));
    if (!file.startsWith(normalize(site) + sep)) return new Response(null, { status: 403 });
    return new Response(readFileSync(file));
  };
  window.WebAssembly.compileStreaming = undefined;
}

// Resolves once the page's planner has its core and its saved wheels
// (data-panel); throws, naming `what`, where the page reports an error,
// shows its failed start, or takes over 20 s.
export async function panelStarted(window, errors, what) {
  const started = Date.now();
  while (!window.document.documentElement.hasAttribute('data-panel')) {
    const failure = window.document.getElementById('StartFailure');
    if (errors.length > 0 || (failure && !failure.hidden) || Date.now() - started > 20000) {
      window.close();
      throw new Error(`the page did not start${what}: ${failure?.textContent || errors.join('; ') || 'no answer'}`);
    }
    await new Promise((done) => setTimeout(done, 5));
  }
}
