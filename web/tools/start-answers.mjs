// The core's answers to the requests that open the page, for the page's
// script, so that a first visit shows its first answers before the core has
// started (core.js). The page itself asks for them: it is opened in a
// document model without layout (Debian's jsdom) under English with a
// decimal point, under German (the page and its core in German, with a
// comma) and under a language the page has no catalog of that writes a
// comma (the page in English), with the core and the catalogs it fetches
// from the site; what it keeps of its core's answers
// when it is left is what the build writes. No answer is made here: each is
// the core's own text for exactly that request.
// Usage: node start-answers.mjs PROGRAM.wasm
//          (the statements with no answers, for the page's first build)
//        node start-answers.mjs PROGRAM.wasm SITE
//          (the page of SITE opened, its answers written)
// Both name the program (`programVersion`), so that answers kept by a
// browser are read only by the page of the same program.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

import { panelStarted, serveSite } from './site-dom.mjs';

const [programFile, site] = process.argv.slice(2);
const programVersion = createHash('sha256').update(readFileSync(programFile)).digest('hex').slice(0, 16);
const statements = (answers) => `const startAnswers = ${JSON.stringify(answers)};\n` +
  `const programVersion = '${programVersion}';\n`;

// The page opened under `language`: resolves to the answers it keeps.
async function opened(JSDOM, VirtualConsole, language) {
  const html = readFileSync(join(site, 'index.html'), 'utf8');
  const errors = [];
  const console = new VirtualConsole();
  console.on('jsdomError', (error) => {
    // The style sheet uses what jsdom's own parser does not read; the page
    // does not depend on it here.
    if (!/Could not parse CSS stylesheet/.test(error.message)) errors.push(error.message);
  });
  console.on('error', (...texts) => errors.push(texts.join(' ')));
  const dom = new JSDOM(html, {
    url: 'http://localhost/', runScripts: 'dangerously', pretendToBeVisual: true, virtualConsole: console,
    beforeParse(window) {
      Object.defineProperty(window.navigator, 'languages', { value: [language] });
      window.TextEncoder = TextEncoder;
      window.TextDecoder = TextDecoder;
      window.performance.mark ??= () => {};
      // The site's files as a static host serves them.
      serveSite(window, site);
    },
  });
  const { window } = dom;
  await panelStarted(window, errors, ` under ${language}`);
  window.dispatchEvent(new window.Event('pagehide'));
  const kept = JSON.parse(window.localStorage.getItem('orbisk-first-answers') || 'null');
  window.close();
  if (kept?.program !== programVersion) throw new Error(`the page under ${language} kept no answers of this program`);
  return kept.answers;
}

if (!site) {
  process.stdout.write(statements({}));
} else {
  const require = createRequire(import.meta.url);
  const { JSDOM, VirtualConsole } = require('jsdom');
  const answers = {};
  for (const language of ['en-US', 'de-DE', 'fr-FR']) Object.assign(answers, await opened(JSDOM, VirtualConsole, language));
  // In a fixed order, so that the same program and page build the same site.
  process.stdout.write(statements(Object.fromEntries(Object.entries(answers).sort(([a], [b]) => (a < b ? -1 : 1)))));
}
