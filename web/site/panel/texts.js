// The page's own texts (its labels, headings, buttons, hints, the options
// of its selects, the tables' headings), each a text of the catalogs:
// every text of the tools' tabs, the planner's section and the sentences
// the page says when its core cannot start (a template, shown by app.js),
// and the attributes a reader meets (placeholder, aria-label), outside what
// is marked translate="no" (the units, the language selector). The classic
// window's section is not among them: it keeps its texts in every
// language. The build gathers the same texts (web/tools/page-texts.mjs)
// into the catalogs; the page shows each in the reader's language from
// that language's texts, a JSON made from its catalog (msgid: text).
const roots = ['nav.tools', '#Planning', '#StartFailures'];
const attributes = ['placeholder', 'aria-label'];

// A text as a catalog names it: its words, with single spaces.
export const textKey = (text) => text.replace(/\s+/g, ' ').trim();

// A text inside an element marked data-context (the tables' headings) is a
// message of its own in the catalogs, "CONTEXT|TEXT", apart from the same
// English said elsewhere: a language words it for its narrow place, German
// with soft hyphens where a long compound may break in a phone's column.
export const contextKey = (context, text) => (context ? `${context}|${text}` : text);

const worded = (text) => /\p{L}/u.test(text);

// The page's texts, in the page's order: each { node, attribute (missing
// for a text node), text (the key) }.
export function pageTexts(document) {
  const found = [];
  const walk = (node, context) => {
    if (node.nodeType === 3) {
      const text = textKey(node.nodeValue);
      if (worded(text)) found.push({ node, text: contextKey(context, text) });
      return;
    }
    if (node.nodeType !== 1 || node.getAttribute('translate') === 'no') return;
    const own = node.getAttribute('data-context') ?? context;
    for (const name of attributes) {
      const text = textKey(node.getAttribute(name) ?? '');
      if (worded(text)) found.push({ node, attribute: name, text: contextKey(own, text) });
    }
    for (const child of (node.tagName === 'TEMPLATE' ? node.content : node).childNodes) walk(child, own);
  };
  for (const selector of roots) {
    for (const root of document.querySelectorAll(selector)) walk(root);
  }
  return found;
}

// What each text changed here showed in English, by the node it is in:
// { [attribute, or "" for the text]: { english, key, shown } }.
const english = new WeakMap();

// Shows the page's texts from `texts` (msgid: text; {} for English). A
// text that the page's script has changed since is left as it is.
export function showPageTexts(document, texts) {
  for (const { node, attribute, text } of pageTexts(document)) {
    const slot = attribute ?? '';
    const changed = english.get(node)?.[slot];
    const shown = attribute ? node.getAttribute(attribute) : node.nodeValue;
    if (changed ? shown !== changed.shown : !Object.hasOwn(texts, text)) continue;
    const own = changed ?? { english: shown, key: text };
    const translated = texts[own.key];
    const wanted = translated === undefined ? own.english
      : attribute ? translated : own.english.replace(/\S[\s\S]*\S|\S/, () => translated);
    if (attribute) node.setAttribute(attribute, wanted);
    else node.nodeValue = wanted;
    english.set(node, { ...english.get(node), [slot]: { ...own, shown: wanted } });
  }
}
