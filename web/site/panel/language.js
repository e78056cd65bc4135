// The reader's language: the one chosen on the page (kept in this
// browser), else the first of the browser's languages with a catalog
// (English among them), else the one a link names, else English. A link
// carries the language only where its writer chose one on the page, and
// never over the reader's own: it names one for a reader whose browser
// asks for none that the page has. Another language than English comes as
// two files beside the page, fetched only for its reader: its catalog
// (LANG.mo, handed to the core, which writes every answer in it) and the
// page's own texts of it (LANG.json, web/panel/texts.js). The build names
// the catalogs' languages with their own names (`catalogLanguages`).
import { showPageTexts } from './texts.js';

const chosenKey = 'orbisk-language';

function stored() {
  try {
    return localStorage.getItem(chosenKey);
  } catch {
    return null;
  }
}

// The catalog of a tag ("de-AT": "de"), "" for English, null for none.
function catalogOf(tag) {
  const lower = String(tag).toLowerCase().replace('_', '-');
  const language = lower.split('-')[0];
  if (language === 'en') return '';
  if (Object.hasOwn(catalogLanguages, lower)) return lower;
  return Object.hasOwn(catalogLanguages, language) ? language : null;
}

// The language a link names ("lang" in the address), taken off the link's
// inputs.
export function linkLanguage(params) {
  const named = params.get('lang');
  params.delete('lang');
  return named;
}

function readerLanguage() {
  const chosen = stored();
  if (chosen !== null && catalogOf(chosen) !== null) return catalogOf(chosen);
  for (const tag of navigator.languages ?? [navigator.language]) {
    if (catalogOf(tag) !== null) return catalogOf(tag);
  }
  const named = linkLanguage(new URLSearchParams(location.hash.slice(1)));
  return (named !== null && catalogOf(named)) || '';
}

// The reader's language, and whether they chose it on the page.
export const language = { spoken: readerLanguage(), chosen: stored() !== null };

// Each language's files, fetched once: { texts, catalog (bytes) }.
const fetched = new Map();
export function languageFiles(spoken) {
  if (spoken === '') return Promise.resolve({ texts: {}, catalog: null });
  if (!fetched.has(spoken)) {
    const file = (name) => fetch(name).then((response) => {
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      return response;
    });
    fetched.set(spoken, Promise.all([
      file(`${spoken}.json`).then((response) => response.json()),
      file(`${spoken}.mo`).then((response) => response.arrayBuffer()),
    ]).then(([texts, catalog]) => ({ texts, catalog: new Uint8Array(catalog) })));
  }
  return fetched.get(spoken);
}

// The page's own texts in `spoken`, from its files.
export function showLanguage(spoken, { texts }) {
  document.documentElement.lang = spoken || 'en';
  showPageTexts(document, texts);
  const description = document.querySelector('meta[name="description"]');
  if (description) {
    description.dataset.english ??= description.content;
    description.content = texts[description.dataset.english] ?? description.dataset.english;
  }
  const manifest = document.querySelector('link[rel="manifest"]');
  if (manifest) manifest.href = spoken ? `manifest.${spoken}.webmanifest` : 'manifest.webmanifest';
  const pick = document.getElementById('Language');
  if (pick && pick.value !== spoken) pick.value = spoken;
}

// The selector's languages, each by its own name; the reader's picked.
export function listLanguages(onChoose) {
  const pick = document.getElementById('Language');
  for (const [code, name] of Object.entries(catalogLanguages)) {
    const option = new Option(name, code);
    option.setAttribute('translate', 'no');
    option.lang = code;
    pick.append(option);
  }
  pick.value = language.spoken;
  pick.addEventListener('input', () => {
    try {
      localStorage.setItem(chosenKey, pick.value || 'en');
    } catch {
      // Chosen for this visit only.
    }
    language.chosen = true;
    onChoose(pick.value);
  });
}
