// The planner's scripts over the real core, in a document model without
// layout: an input event, a button or a file becomes one command, and the
// screen the core answers with is laid out. The site is WEB_BUILD/site, as
// scripts/web.sh builds it.
// Usage: node --test panel_dom_test.mjs (WEB_BUILD in ORBISK_WEB_BUILD)
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { after, test } from 'node:test';
import { frames, openPage, type } from './dom.mjs';

const site = resolve(process.env.ORBISK_WEB_BUILD ?? 'build-web', 'site');
const opened = [];
after(() => opened.forEach((window) => window.close()));

async function open(options) {
  const page = await openPage(site, options);
  opened.push(page.window);
  return page;
}

const text = (document, id) => document.getElementById(id).textContent;
const value = (document, id) => document.getElementById(id).value;
const verdictBar = (document) => [text(document, 'VerdictWord'), text(document, 'VerdictShare')];

test('a unit switch keeps the wheel, its setup and the verdict, and carries the work diameter', async () => {
  const { window, document, errors } = await open();
  type(window, 'WheelForm', 'pitch');
  type(window, 'WheelValue', '0.8');
  type(window, 'PlanNominal', '12');
  const before = { setup: text(document, 'Setup'), verdict: verdictBar(document) };
  assert.match(before.setup, /^0\.8 mm pitch, straight, on 12 mm$/);
  type(window, 'Unit', 'in');
  assert.equal(value(document, 'WheelValue'), '0.8mm', 'the pitch keeps the unit it was typed in');
  // The work shown as inches are (0.4724 in), and answered as the 12 mm
  // it was typed as: the same verdict and share.
  assert.equal(text(document, 'Setup'), before.setup.replace('on 12 mm', 'on 0.4724 in'));
  assert.deepEqual(verdictBar(document), before.verdict, 'the same work, the same verdict and share');
  type(window, 'Unit', 'mm');
  assert.deepEqual([value(document, 'PlanNominal'), text(document, 'Setup'), verdictBar(document)],
    ['12', before.setup, before.verdict], 'and back as typed');
  assert.deepEqual(errors, []);
});

test('a text that does not read: the message at its box, the box marked, the verdict bar waiting', async () => {
  const { window, document, errors } = await open();
  type(window, 'PlanNominal', '1,5');
  const nominal = document.getElementById('PlanNominal');
  const problem = document.getElementById('PlanNominalProblem');
  assert.equal(nominal.getAttribute('aria-invalid'), 'true');
  assert.deepEqual(nominal.getAttribute('aria-describedby').split(' '), ['PlanNominalProblem', 'NominalHint']);
  assert.ok(!problem.hidden && problem.textContent.includes('1,5'), problem.textContent);
  assert.equal(problem.previousElementSibling, nominal, 'the message right after its box');
  assert.equal(text(document, 'PlanStatus'), '', 'said once, at its box');
  const bar = document.getElementById('Verdict');
  assert.ok(!bar.hidden && text(document, 'VerdictWord').trim() !== '', 'the verdict bar says what it waits for');
  type(window, 'PlanNominal', '1.5');
  assert.deepEqual([nominal.hasAttribute('aria-invalid'), nominal.getAttribute('aria-describedby'), problem.hidden],
    [false, 'NominalHint', true], 'a text that reads: the box as it was');
  assert.deepEqual(errors, []);
});

test('a link round trip: the address opens the same inputs and answer in a fresh browser', async () => {
  const { window, document } = await open();
  type(window, 'WheelForm', 'dp');
  type(window, 'WheelValue', '96');
  type(window, 'Unit', 'in');
  type(window, 'PlanNominal', '0.495');
  type(window, 'Growth', '0.002');
  const link = document.getElementById('ShareLink').getAttribute('href');
  assert.match(link, /^#.*decimal=\./);
  const answer = (doc) => [text(doc, 'Setup'), ...verdictBar(doc), text(doc, 'VerdictSummary'),
    ...['WheelForm', 'WheelValue', 'Unit', 'PlanNominal', 'Growth'].map((id) => value(doc, id))];
  const shared = await open({ path: link });
  assert.deepEqual(answer(shared.document), answer(document));
  // Under a decimal comma the same link opens the same wheel and work.
  const comma = await open({ path: link, language: 'de-DE' });
  assert.deepEqual(['PlanNominal', 'Growth'].map((id) => value(comma.document, id)), ['0,495', '0,002']);
  assert.equal(comma.document.getElementById('Verdict').className, document.getElementById('Verdict').className);
});

// The numbers of a text, each with a decimal point: the same answer in
// any language writes the same numbers.
const numbers = (shown) => shown.match(/\d+(?:[.,]\d+)*/g)?.map((number) => number.replace(',', '.')) ?? [];
const session = async (options, growth = '0.05') => {
  const page = await open(options);
  const { window, document } = page;
  type(window, 'WheelForm', 'dp');
  type(window, 'WheelValue', '96');
  type(window, 'Pattern', 'diamond');
  type(window, 'PlanNominal', '12');
  type(window, 'Growth', growth);
  const table = [...document.querySelectorAll('#PlanTable tbody td, #PlanTable tbody th')].map((cell) => cell.textContent);
  return {
    ...page,
    numbers: [text(document, 'Setup'), text(document, 'VerdictShare'), ...table].map(numbers),
    verdict: document.getElementById('Verdict').className,
    rows: table.length,
  };
};

test('a German reader: the page and the core in German, the same answer in the same numbers, the classic window as it is', async () => {
  const english = await session();
  const german = await session({ language: 'de-DE' }, '0,05');
  const { document } = german;
  assert.equal(document.documentElement.lang, 'de');
  assert.equal(document.querySelector('#PlanningTitle .what').textContent, 'Geht die Teilung auf?');
  assert.equal(document.querySelector('#PanelInputs legend').textContent, 'Rändelrad');
  // A table's heading in its own words, where a phone's column may break it.
  assert.equal(document.querySelector('#PlanTable th').textContent, 'Spit\u00adzen');
  assert.equal(value(document, 'Language'), 'de');
  assert.match(text(document, 'Setup'), /DP/);
  assert.notEqual(text(document, 'VerdictWord'), text(english.document, 'VerdictWord'), 'the verdict in German');
  assert.deepEqual([german.verdict, german.rows, german.numbers], [english.verdict, english.rows, english.numbers]);
  const classic = ['Label1', 'Label2', 'Label3', 'Label4', 'Label5', 'WindowTitle'].map((id) => text(document, id));
  assert.deepEqual(classic, ['Label1', 'Label2', 'Label3', 'Label4', 'Label5', 'WindowTitle'].map((id) => text(english.document, id)));
  assert.equal(text(document, 'Label1'), 'Diameter of Knurl Wheel');
  assert.deepEqual([german.errors, english.errors], [[], []]);
});

test('the language chosen on the page is remembered, and a link carries it only for a reader without one', async () => {
  // A German browser whose reader chose English: English throughout.
  const { window, document, errors } = await open({ language: 'de-DE', storage: { 'orbisk-language': 'en' } });
  assert.equal(document.querySelector('#PlanningTitle .what').textContent, 'Will it track?');
  assert.match(text(document, 'VerdictWord'), /^[\x20-\x7e]*$/, 'the core in English too');
  type(window, 'Language', 'de');
  await frames(window);
  assert.equal(window.localStorage.getItem('orbisk-language'), 'de');
  assert.equal(document.querySelector('#PlanningTitle .what').textContent, 'Geht die Teilung auf?');
  const link = document.getElementById('ShareLink').getAttribute('href');
  assert.match(link, /[#&]lang=de(&|$)/);
  // And back: the page's own English again, every text as it was.
  type(window, 'Language', '');
  await frames(window);
  assert.equal(document.querySelector('#PlanningTitle .what').textContent, 'Will it track?');
  assert.equal(document.documentElement.lang, 'en');
  assert.deepEqual(errors, []);
  // The link: an English reader reads it in English, a reader whose
  // browser asks for no language the page has in the language it names.
  const english = await open({ path: link });
  assert.equal(english.document.querySelector('#PlanningTitle .what').textContent, 'Will it track?');
  const other = await open({ path: link, language: 'fr-FR' });
  assert.equal(other.document.querySelector('#PlanningTitle .what').textContent, 'Geht die Teilung auf?');
  assert.equal(other.window.localStorage.getItem('orbisk-language'), null, 'not kept as their choice');
});

test("an English reader's page: the page's own texts, no language named, no language's files fetched", async () => {
  const fetched = [];
  const { window, document, errors } = await open({ fetched });
  assert.equal(document.documentElement.lang, 'en');
  assert.equal(document.querySelector('#PlanningTitle .what').textContent, 'Will it track?');
  assert.deepEqual(fetched.filter((url) => /\.(json|mo)$/.test(url)), []);
  assert.ok(!document.getElementById('ShareLink').getAttribute('href').includes('lang='));
  assert.deepEqual(errors, []);
});

test('a wheel saved, kept in the browser, and the saving undone', async () => {
  const { window, document, errors } = await open();
  type(window, 'WheelForm', 'dp');
  type(window, 'WheelValue', '96');
  type(window, 'WheelName', '96 DP');
  document.getElementById('SaveWheel').click();
  const names = () => [...document.getElementById('MyWheels').options].map((option) => option.text);
  assert.deepEqual(names(), ['96 DP']);
  assert.match(text(document, 'WheelsStatus'), /96 DP/);
  const kept = window.localStorage.getItem('orbisk-wheels');
  assert.ok(kept.includes('96 DP'), 'kept as the core handed it over');
  await frames(window);
  assert.equal(document.querySelectorAll('#Ranking tbody tr').length, 1, 'ranked once the answer is shown');
  const undo = [...document.querySelectorAll('#WheelsStatus button')].find((button) => button.textContent === 'Undo');
  assert.ok(undo, text(document, 'WheelsStatus'));
  undo.click();
  assert.deepEqual(names(), []);
  assert.ok(!window.localStorage.getItem('orbisk-wheels').includes('96 DP'), 'the undoing kept too');
  // A browser that would not keep the list: the change is taken back.
  window.Storage.prototype.setItem = () => { throw new window.DOMException('full', 'QuotaExceededError'); };
  document.getElementById('SaveWheel').click();
  assert.deepEqual(names(), [], 'not kept, not listed');
  assert.deepEqual(errors, []);
});

test('an unmarked wheel read both ways, then as the Teeth at 30° box says; what to do heads the verdict', async () => {
  const { window, document, errors } = await open();
  type(window, 'Unit', 'mm');
  type(window, 'MeasuredDiameter', '12');
  type(window, 'CountedTeeth', '41');
  const entries = () => [...document.querySelectorAll('#Identity dt')]
    .map((term) => `${term.textContent}: ${term.nextElementSibling.textContent}`);
  assert.equal(document.querySelector('label[for=TeethLie]').textContent, 'Teeth at 30°?');
  assert.ok(entries().includes('Matches: 0.8 mm pitch at 30°, -0.5 %'), entries().join('\n'));
  type(window, 'TeethLie', 'straight');
  assert.deepEqual(entries().filter((entry) => entry.includes('30°')), [], 'said straight: no 30° lines');
  assert.ok(entries().includes('Matches: none within 2 %'), entries().join('\n'));
  // What to do, the planner's own words, over the verdict's part and in
  // the bar.
  type(window, 'PlanNominal', '12.4');
  const action = text(document, 'Action');
  assert.match(action, /^Turn the blank down to /);
  assert.equal(document.getElementById('VerdictPart').firstElementChild, document.getElementById('Action'));
  assert.equal(text(document, 'BarAction'), action);
  type(window, 'PlanNominal', 'x');
  assert.ok(document.getElementById('Action').hidden && document.getElementById('BarAction').hidden, 'no answer, no action');
  assert.deepEqual(errors, []);
});

test('a core that cannot be had: the page says so in one sentence, the reader\'s own, else English', async () => {
  const english = 'The calculator could not start in this browser: its program could not be loaded from the site.';
  const cases = [
    ['en-US', ['orbisk.wasm'], english],
    ['de-DE', ['orbisk.wasm'], 'Der Rechner konnte in diesem Browser nicht starten: sein Programm ließ sich nicht von '
      + 'der Website laden.'],
    // Its texts of the page not to be had either.
    ['de-DE', ['orbisk.wasm', 'de.json'], english],
  ];
  for (const [language, missing, sentence] of cases) {
    const { window, document, errors } = await open({ language, missing, started: false });
    const failure = document.getElementById('StartFailure');
    // Shown at once, in the reader's language once their texts have come.
    for (let waited = 0; (failure.hidden || failure.textContent !== sentence) && waited < 5000; waited += 10) {
      await new Promise((done) => setTimeout(done, 10));
    }
    assert.deepEqual([failure.hidden, failure.textContent, errors], [false, sentence, []], `${language} without ${missing}`);
  }
});
