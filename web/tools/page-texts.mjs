// The page's own texts (web/site/panel/texts.js) and the manifest's
// description, for the catalogs; and a language's texts of them, for the
// page.
// Usage: node page-texts.mjs pot SOURCE_ROOT
//          (a template catalog of the texts, for scripts/catalogs.sh update)
//        node page-texts.mjs json SOURCE_ROOT po/LANG.po
//          (LANG's texts of the page, {msgid: text}, for the site's LANG.json)
//        node page-texts.mjs manifest SOURCE_ROOT LANG.json
//          (the manifest with its description in LANG)
//        node page-texts.mjs languages LANG.json...
//          (the page's statement naming each language by its own name, its
//          catalog's text of "English")
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { pageTexts, textKey } from '../site/panel/texts.js';

const [what, source, po] = process.argv.slice(2);
const { JSDOM } = createRequire(import.meta.url)('jsdom');

// The texts, each once, in the page's order; with where they stand.
function texts() {
  const html = readFileSync(`${source}/web/site/index.html`, 'utf8');
  const { document } = new JSDOM(html).window;
  const found = new Map();
  const add = (text, where) => {
    if (!found.has(text)) found.set(text, where);
  };
  // The name of the page's own language, in the language selector: each
  // catalog gives its language's name so.
  add('English', 'web/site/index.html');
  for (const { text } of pageTexts(document)) add(text, 'web/site/index.html');
  const description = document.querySelector('meta[name="description"]')?.getAttribute('content');
  if (description) add(textKey(description), 'web/site/index.html');
  const manifest = JSON.parse(readFileSync(`${source}/web/site/manifest.webmanifest`, 'utf8'));
  add(textKey(manifest.description), 'web/site/manifest.webmanifest');
  return found;
}

const quoted = (text) => JSON.stringify(text);

// The msgid and msgstr of each message of a .po, the fuzzy ones left out.
function messages(file) {
  const found = new Map();
  for (const entry of readFileSync(file, 'utf8').split(/\n\s*\n/)) {
    if (/^#,.*\bfuzzy\b/m.test(entry)) continue;
    const parts = {};
    let part = null;
    for (const line of entry.split('\n')) {
      const head = line.match(/^(msgid|msgstr|msgctxt|msgid_plural|msgstr\[\d+\]) (".*")$/);
      if (head) [, part] = head;
      const text = head ? head[2] : (line.match(/^(".*")$/) ?? [])[1];
      if (text !== undefined && part) parts[part] = (parts[part] ?? '') + JSON.parse(text);
      else if (!line.startsWith('"')) part = head ? part : null;
    }
    if (parts.msgid && parts.msgstr && !parts.msgctxt) found.set(parts.msgid, parts.msgstr);
  }
  return found;
}

if (what === 'pot') {
  const lines = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', ''];
  for (const [text, where] of texts()) {
    if (text === 'English') {
      lines.push("#. Translators: the name of this catalog's language, as its readers write it, in the page's language selector.");
    }
    if (text.startsWith('table heading|')) {
      lines.push("#. Translators: a heading of the page's tables, the text after the bar; on a phone its column "
        + 'may be a quarter of the screen wide: a soft hyphen (U+00AD) marks where a long word may break.');
    }
    lines.push(`#: ${where}`, `msgid ${quoted(text)}`, 'msgstr ""', '');
  }
  process.stdout.write(lines.join('\n'));
} else if (what === 'json') {
  const translated = messages(po);
  const out = {};
  for (const [text] of texts()) {
    if (translated.has(text)) out[text] = translated.get(text);
  }
  process.stdout.write(`${JSON.stringify(out)}\n`);
} else if (what === 'manifest') {
  const texts = JSON.parse(readFileSync(po, 'utf8'));
  const manifest = JSON.parse(readFileSync(`${source}/web/site/manifest.webmanifest`, 'utf8'));
  manifest.description = texts[textKey(manifest.description)] ?? manifest.description;
  process.stdout.write(`${JSON.stringify(manifest, null, 2)}\n`);
} else if (what === 'languages') {
  const names = {};
  for (const file of process.argv.slice(3)) {
    const language = file.replace(/\.json$/, '');
    names[language] = JSON.parse(readFileSync(file, 'utf8')).English ?? language;
  }
  process.stdout.write(`const catalogLanguages = ${JSON.stringify(names)};\n`);
} else {
  process.stderr.write('usage: node page-texts.mjs pot SOURCE_ROOT | json SOURCE_ROOT po/LANG.po\n');
  process.exit(2);
}
