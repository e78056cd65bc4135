// The page in headless Chromium, driven as a person would drive it: the
// page opening on the planner with the window a tab away, the window's
// start-up, typing, the recalculation table, the error box, the
// browser's decimal separator, a core that cannot start,
// offline use and the service worker's update, phones, keyboard only and an
// accessibility audit (the planning panel has its own, panel_test.mjs).
// Screenshots at 360 and 1280 px
// go to WEB_BUILD/screenshots for a person to look at.
// Usage: node page_test.mjs WEB_BUILD
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { audit, checker, expect, expectEqual, launch, out, overlaps, serve } from './browser.mjs';

const server = await serve();
const browser = await launch();
const { check, failures } = checker(browser);

// The page at the classic window's address, where the window's tests open it.
async function open(context, path = '#window') {
  const page = await context.newPage();
  await page.goto(server.url + path);
  await page.waitForSelector('html[data-ready]', { state: 'attached' });
  // Opened at the window, its first box takes the focus by its autofocus,
  // which the browser may carry out a frame after the page is ready: the
  // checks begin once it has, as a person would.
  if (path === '#window') await page.waitForFunction(() => document.activeElement?.id === 'Edit1');
  return page;
}

const outputs = (page) => page.evaluate(() => ['Edit4', 'Edit5'].map((id) => document.getElementById(id).value));

// The page with its core's program, the site's orbisk.wasm, served as
// `body` (bytes), with the type `type`.
const withProgram = (body, type = 'application/wasm') => (page) =>
  page.route('**/orbisk.wasm', (route) => route.fulfill({ status: 200, contentType: type, body }));
const damagedProgram = withProgram(Buffer.from('\0asm\x01\0\0\0\x01'));

// The site's program held back until `release` is called, as a slow network
// brings it: the page's first answers are then those it keeps.
async function holdProgram(page) {
  let release;
  const held = new Promise((done) => { release = done; });
  await page.route('**/orbisk.wasm', async (route) => {
    await held;
    await route.continue();
  });
  return release;
}

// Puts three texts into the input boxes at once and lets the page hear it
// as an input event of the work diameter's box.
const setInputs = (page, texts, edited = 'Edit3') => page.evaluate(([texts, edited]) => {
  texts.forEach((text, k) => { document.getElementById(`Edit${k + 1}`).value = text; });
  document.getElementById(edited).dispatchEvent(new Event('input', { bubbles: true }));
}, [texts, edited]);

const errorBox = (page) => page.evaluate(() => {
  const box = document.getElementById('ErrorBox');
  return {
    open: box.open,
    title: document.getElementById('ErrorTitle').textContent,
    text: document.getElementById('ErrorText').textContent,
    focus: document.activeElement.id,
  };
});

const focused = (page) => page.evaluate(() => document.activeElement.id);

await check('the page opens on the planner; the classic window, error box and all, is a tab away at #window', async (context) => {
  const page = await open(context, '');
  await page.waitForSelector('html[data-panel]', { state: 'attached' });
  const shown = () => page.evaluate(() => [document.getElementById('Planning').checkVisibility(),
    document.getElementById('TamselForm').checkVisibility(), location.hash,
    document.querySelector('.tools [aria-current=page]')?.textContent]);
  expectEqual(await shown(), [true, false, '', 'Planner'], 'opened');
  expect((await page.textContent('#Setup')) !== '' && await page.isVisible('#Verdict'), 'the planner\'s first answer');
  await page.getByRole('link', { name: 'Classic window' }).click();
  await page.waitForFunction(() => document.activeElement.id === 'Edit1');
  expectEqual([...(await shown()), ...(await outputs(page))], [false, true, '#window', 'Classic window', '29', '9.865'],
    'the window, its first box focused');
  await setInputs(page, ['19.05', '0', '10'], 'Edit2');
  expectEqual((await errorBox(page)).open, true, 'its error box');
  await page.getByRole('button', { name: 'OK' }).click();
  await page.getByRole('link', { name: 'Planner' }).click();
  await page.waitForFunction(() => document.getElementById('Planning').checkVisibility());
  expectEqual((await shown()).slice(0, 2), [true, false], 'back on the planner');
  expect(new URL(page.url()).hash.includes('form='), 'the planner\'s tab links to its answer');
});

await check('start-up shows the window: labels tied to their boxes, start texts, outputs filled', async (context) => {
  const complaints = [];
  context.on('console', (message) => { if (message.type() !== 'log') complaints.push(message.text()); });
  context.on('weberror', (error) => complaints.push(error.error().message));
  const page = await open(context);
  expectEqual(await page.evaluate(() => [...document.querySelectorAll('#TamselForm label')]
    .map((label) => [label.textContent, label.control?.id, label.control?.value])), [
    ['Diameter of Knurl Wheel', 'Edit1', '19.05'],
    ['Number of teeth on Knurl', 'Edit2', '56'],
    ['Nominal Diameter of work', 'Edit3', '10'],
    ['Number of Crests', 'Edit4', '29'],
    ['Perfect Work Diameter', 'Edit5', '9.865'],
  ], 'labels, boxes, texts');
  expectEqual(await focused(page), 'Edit1', 'focus');
  expectEqual(await page.title(), 'Orbisk', 'title');
  expectEqual(await page.evaluate(() => ['Edit1', 'Edit4', 'Edit5'].map((id) => {
    const box = document.getElementById(id);
    return [box.readOnly, box.inputMode];
  })), [[false, 'decimal'], [false, 'decimal'], [false, 'decimal']],
  'outputs editable; a number pad with its separator');
  await page.evaluate(() => navigator.serviceWorker.ready);
  expectEqual(complaints, [], 'messages on the console');
});

// The form's boxes by their labels, as a person finds them.
const inputLabels = ['Diameter of Knurl Wheel', 'Number of teeth on Knurl', 'Nominal Diameter of work'];
const outputLabels = ['Number of Crests', 'Perfect Work Diameter'];

await check('the outputs look like outputs, not like inputs, light and dark', async (context) => {
  const page = await open(context);
  for (const scheme of ['light', 'dark']) {
    await page.emulateMedia({ colorScheme: scheme });
    const look = async (label) => page.getByLabel(label, { exact: true }).evaluate((box) => {
      // The contrast ratio of the box's colour against the page's face.
      const luminance = (colour) => {
        const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((v) => {
          const c = Number(v) / 255;
          return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const [a, b] = [getComputedStyle(box).backgroundColor, getComputedStyle(document.body).backgroundColor]
        .map(luminance);
      return [Math.round(100 * (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)) / 100,
        Number(getComputedStyle(box).fontWeight)];
    });
    for (const label of inputLabels) {
      const [contrast, weight] = await look(label);
      expect(contrast >= 1.1 && weight < 600, `${scheme}: the input "${label}" stands out from the face ` +
        `(${contrast}:1, weight ${weight})`);
    }
    for (const label of outputLabels) {
      expectEqual(await look(label), [1, 600], `${scheme}: the output "${label}" on the face, in bold`);
    }
  }
});

await check('typing 54 over the teeth gives 28 and 9.878', async (context) => {
  const page = await open(context);
  await page.click('#Edit2', { clickCount: 3 });
  await page.keyboard.type('54');
  expectEqual(await outputs(page), ['28', '9.878'], 'outputs');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  expectEqual(await outputs(page), ['29', '9.865'], 'an empty teeth text stands for 56');
  // The outputs take typing like any box, and keep it until an input changes.
  await page.click('#Edit4', { clickCount: 3 });
  await page.keyboard.type('abc');
  await page.click('#Edit1');
  expectEqual(await outputs(page), ['abc', '9.865'], 'typed into an output');
  await page.keyboard.press('End');
  await page.keyboard.type('0');
  expectEqual(await outputs(page), ['29', '9.865'], 'the next change of an input');
});

await check('the recalculation table, row by row', async (context) => {
  const page = await open(context);
  const rows = [
    ['19.05', '56', '10', '29', '9.865'],
    ['19.05', '54', '10', '28', '9.878'],
    ['', '56', '10', '29', '9.891'],
    ['19.05', '56', '12.7', '37', '12.587'],
    ['25.4', '50', '100', '196', '99.568'],
    ['20', '40', '50', '100', '50.000'],
    ['10', '10', '11', '11', '11.000'],
    ['10', '10', '15', '15', '15.000'],
    ['10', '12', '52.5', '62', '51.667'],
    ['19.05', '56', '0.3', '0', '0.000'],
    ['19.05', '-56', '10', '-30', '10.205'],
    ['19.05', '-', '10', '29', '9.865'],
    ['19.05', '56', '0'.repeat(100000) + '12.7', '37', '12.587'],
  ];
  for (const [wheel, teeth, work, count, diameter] of rows) {
    await setInputs(page, [wheel, teeth, work]);
    expectEqual(await outputs(page), [count, diameter], `"${wheel}" "${teeth}" "${work.slice(-20)}"`);
    expectEqual((await errorBox(page)).open, false, 'no error box');
  }
});

await check('a fault shows the error box; after OK the edited box has the focus and the outputs are kept', async (context) => {
  const page = await open(context);
  const faults = [
    ['19.05', '0', '10', 'Floating point division by zero.'],
    ['0', '56', '10', 'Floating point division by zero.'],
    ['0', '0', '10', 'Invalid floating point operation.'],
    ['0', '56', '0', 'Invalid floating point operation.'],
    ['19.05', '56', '1e308', 'Floating point overflow.'],
    ['19.05', '.', '10', 'Floating point division by zero.'],
  ];
  for (const [wheel, teeth, work, message] of faults) {
    await setInputs(page, ['19.05', '56', '12.7']);
    await setInputs(page, [wheel, teeth, work], 'Edit2');
    expectEqual(await errorBox(page), { open: true, title: 'Orbisk', text: message, focus: 'ErrorOk' },
      `"${wheel}" "${teeth}" "${work}"`);
    await page.keyboard.press('Enter');
    expectEqual(await errorBox(page), { open: false, title: 'Orbisk', text: message, focus: 'Edit2' }, 'after OK');
    expectEqual(await outputs(page), ['37', '12.587'], 'outputs kept');
  }
  // A fault in the last step: the new count stands beside the old diameter.
  await setInputs(page, ['19.05', '56', '12.7']);
  await setInputs(page, ['1.6741951548809428e+299', '1', '1.7976931348623157e308'], 'Edit3');
  expectEqual((await errorBox(page)).text, 'Floating point overflow.', 'overflow of the diameter');
  await page.keyboard.press('Enter');
  expectEqual(await outputs(page), ['1073765582', '12.587'], 'new count, old diameter');
  // By keyboard alone, as a person would: the teeth replaced by 0.
  await setInputs(page, ['19.05', '56', '10']);
  await page.focus('#Edit2');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('0');
  expectEqual((await errorBox(page)).text, 'Floating point division by zero.', 'typed 0');
  expect(await page.isVisible('#ErrorBox svg.stop'), 'the stop icon');
  await page.keyboard.press('Escape');
  expectEqual([await focused(page), ...(await outputs(page))], ['Edit2', '29', '9.865'], 'after Escape');
  await page.keyboard.type('56');
  expectEqual(await outputs(page), ['29', '9.865'], 'carries on');
});

await check('a German browser starts with "19,05", reads and writes with a comma', async (context) => {
  await context.close();
  const german = await browser.newContext({ locale: 'de-DE' });
  try {
    const page = await open(german);
    expectEqual([await page.inputValue('#Edit1'), ...(await outputs(page))], ['19,05', '29', '9,865'], 'start-up');
    await setInputs(page, ['19,05', '56', '12,7']);
    expectEqual(await outputs(page), ['37', '12,587'], 'comma texts');
    await setInputs(page, ['19.05', '56', '10']);
    expectEqual(await outputs(page), ['29', '9,891'], '"19.05" does not read: 19.1');
  } finally {
    await german.close();
  }
});

// The page as a slow network brings it: everything before its script at
// once, the rest (the script and what follows) when `release` is called;
// the site's other files at once.
async function serveSlowPage() {
  const html = readFileSync(`${out}/site/index.html`, 'utf8');
  const cut = html.indexOf('<script>');
  let release;
  const held = new Promise((done) => { release = done; });
  const slow = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    if (path !== '/') {
      const file = /^\/[\w.-]+$/.test(path) ? `${out}/site${path}` : null;
      let body = null;
      try {
        body = file && readFileSync(file);
      } catch {
        // Not a file of the site.
      }
      if (!body) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': path.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream' });
      response.end(body);
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
    response.write(html.slice(0, cut));
    await held;
    response.end(html.slice(cut));
  });
  await new Promise((listening) => slow.listen(0, '127.0.0.1', listening));
  return {
    url: `http://127.0.0.1:${slow.address().port}/`, release,
    stop: () => new Promise((stopped) => { slow.closeAllConnections(); slow.close(stopped); }),
  };
}

await check('texts typed while the page\'s script is still on its way are kept, under a comma too', async (context) => {
  await context.close();
  const typing = await browser.newContext({ locale: 'de-DE', serviceWorkers: 'block' });
  const slow = await serveSlowPage();
  try {
    const page = await typing.newPage();
    // The window opened by its tab, before the script has arrived.
    await page.goto(slow.url, { waitUntil: 'commit' });
    await page.click('#WindowTab');
    await page.waitForSelector('#Edit5');
    for (const [id, text] of [['#Edit1', '25,4'], ['#Edit2', '50'], ['#Edit3', '100']]) await page.fill(id, text);
    expectEqual(await outputs(page), ['', ''], 'no outputs before the core');
    slow.release();
    await page.waitForSelector('html[data-ready]', { state: 'attached' });
    expectEqual([await page.inputValue('#Edit1'), ...(await outputs(page))], ['25,4', '196', '99,568'],
      'typed early');
  } finally {
    slow.release();
    await typing.close();
    await slow.stop();
  }
});

await check('the separators the page knows at once are the browser\'s own; other languages\' are read', async (context) => {
  await context.close();
  // The list as the page's code holds it.
  const script = readFileSync(new URL('../site/app.js', import.meta.url), 'utf8');
  const list = /const knownSeparators = (new Map\(\[[\s\S]*?\]\));/.exec(script)[1];
  const known = [...new Function(`return ${list};`)()];
  const browsers = await browser.newContext({ locale: 'fr-CH' });
  try {
    const page = await open(browsers);
    const differing = await page.evaluate((pairs) => pairs.filter(([tag, mark]) => new Intl.NumberFormat(tag)
      .formatToParts(1.5).find((part) => part.type === 'decimal').value !== mark), known);
    expectEqual(differing, [], 'the list against the browser\'s number formats');
    // Swiss French, which the list leaves to the number formats.
    const mark = await page.evaluate(() => new Intl.NumberFormat('fr-CH').formatToParts(1.5)[1].value);
    expect(!known.some(([tag]) => tag === 'fr-CH'), 'fr-CH is not on the list');
    expectEqual([await page.inputValue('#Edit1'), ...(await outputs(page))], [`19${mark}05`, '29', `9${mark}865`],
      'fr-CH');
  } finally {
    await browsers.close();
  }
  // Should the browser's number formats disagree with the list, the page
  // writes the start texts and outputs again with theirs.
  const odd = await browser.newContext({ locale: 'en-US' });
  try {
    await odd.addInitScript(() => {
      const original = Intl.NumberFormat.prototype.formatToParts;
      Intl.NumberFormat.prototype.formatToParts = function (value) {
        return original.call(this, value).map((part) => (part.type === 'decimal' ? { ...part, value: ',' } : part));
      };
    });
    const page = await open(odd);
    await page.waitForFunction(() => document.getElementById('Edit1').value === '19,05');
    expectEqual(await outputs(page), ['29', '9,865'], 'written again');
  } finally {
    await odd.close();
  }
});

await check('a browser without streaming compilation or instances on the page\'s thread, or a host that does not call the program application/wasm, starts the core', async (context) => {
  await context.close();
  const spoils = [
    ['no WebAssembly.compileStreaming', (page) => page.addInitScript(() => { delete WebAssembly.compileStreaming; })],
    // As Chromium did up to its version 114 for any program above 4 KB.
    ['instances only off the page\'s thread', (page) => page.addInitScript(() => {
      WebAssembly.Instance = new Proxy(WebAssembly.Instance, {
        construct() { throw new RangeError('too large for the page\'s thread'); },
      });
    })],
    ['the program served as application/octet-stream',
      withProgram(readFileSync(`${out}/site/orbisk.wasm`), 'application/octet-stream')],
  ];
  for (const [name, spoil] of spoils) {
    // Outputs for texts the page keeps no answer for: the core's.
    const spoilt = await browser.newContext({ serviceWorkers: 'block' });
    try {
      const page = await spoilt.newPage();
      await spoil(page);
      await page.goto(`${server.url}#window`);
      await page.waitForSelector('html[data-ready]', { state: 'attached' });
      await setInputs(page, ['19.05', '54', '10'], 'Edit2');
      expectEqual(await outputs(page), ['28', '9.878'], name);
    } finally {
      await spoilt.close();
    }
  }
});

await check('the first answers come before the core has started, as the core gives them; what is typed meanwhile is answered once it has', async (context) => {
  await context.close();
  // The answers of a page whose core started at once.
  const answerOf = (page) => page.evaluate(() => ['Setup', 'RoundWork', 'VerdictSummary', 'PlanTable', 'Fit', 'Edit4',
    'Edit5'].map((id) => { const element = document.getElementById(id); return element.value ?? element.textContent; }));
  const plain = await browser.newContext({ serviceWorkers: 'block' });
  const expected = await answerOf(await open(plain, ''));
  await plain.close();
  for (const locale of ['en-US', 'de-DE']) {
    const early = await browser.newContext({ serviceWorkers: 'block', locale });
    try {
      const page = await early.newPage();
      const release = await holdProgram(page);
      await page.goto(server.url);
      await page.waitForFunction(() => performance.getEntriesByName('orbisk-planner-answered').length > 0);
      const first = await answerOf(page);
      expectEqual(await page.evaluate(() => [performance.getEntriesByName('orbisk-core-started').length,
        document.documentElement.hasAttribute('data-ready')]), [0, false], `${locale}: answered before the core`);
      if (locale === 'en-US') expectEqual(first, expected, 'the same answer as the core\'s');
      else expect(first[0].includes('0,8') && first[6].includes(','), `${locale}: under a comma ${first}`);
      // Typed before the core has started: nothing is lost, answered once it has.
      await page.fill('#PlanNominal', '12.223');
      release();
      await page.waitForSelector('html[data-panel]', { state: 'attached' });
      if (locale === 'en-US') {
        expect((await page.textContent('#VerdictWord')).includes('precise'), 'the work typed early, answered');
        // The window likewise: its outputs first from those kept, a text
        // typed before the core answered once it has.
        const releaseWindow = await holdProgram(page);
        await page.goto('about:blank');
        await page.goto(`${server.url}#window`);
        await page.waitForFunction(() => performance.getEntriesByName('orbisk-outputs-filled').length > 0);
        expectEqual([...(await outputs(page)),
          await page.evaluate(() => performance.getEntriesByName('orbisk-core-started').length)], ['29', '9.865', 0],
        'the window before the core');
        await page.fill('#Edit2', '54');
        releaseWindow();
        await page.waitForSelector('html[data-ready]', { state: 'attached' });
        expectEqual(await outputs(page), ['28', '9.878'], 'the window typed early, answered');
        await page.goto(server.url);
        await page.waitForSelector('html[data-ready]', { state: 'attached' });
        expectEqual(await page.inputValue('#PlanNominal'), '12.223', 'and kept');
      }
    } finally {
      await early.close();
    }
  }
});

await check('a unit or marking switched before the core has started carries the lengths and the wheel as it would have; a link\'s too', async (context) => {
  await context.close();
  const boxes = (page) => page.evaluate(() => ['Unit', 'PlanNominal', 'RangeFrom', 'RangeTo', 'Decimals', 'WheelForm',
    'WheelValue'].map((id) => document.getElementById(id).value));
  // As a person with the core at hand does it, then with it held back.
  const switched = async (page) => {
    await page.selectOption('#Unit', 'in');
    await page.fill('#PlanNominal', '0.5');
    await page.selectOption('#WheelForm', 'dp');
  };
  for (const path of ['', '#form=pitch&value=1&unit=mm&nominal=20&decimal=.']) {
    const at = await browser.newContext({ serviceWorkers: 'block' });
    const page = await at.newPage();
    await page.goto(server.url + path);
    await page.waitForSelector('html[data-panel]', { state: 'attached' });
    await switched(page);
    const expected = [await boxes(page), await page.textContent('#Setup')];
    await at.close();
    const held = await browser.newContext({ serviceWorkers: 'block' });
    try {
      const early = await held.newPage();
      const release = await holdProgram(early);
      await early.goto(server.url + path);
      // The planner's boxes there before the core, its answer too where kept.
      await early.waitForSelector('#PlanNominal');
      await switched(early);
      release();
      await early.waitForSelector('html[data-panel]', { state: 'attached' });
      expectEqual([await boxes(early), await early.textContent('#Setup')], expected, `switched early, at "${path}"`);
    } finally {
      await held.close();
    }
  }
});

await check('a return visit opens on its own inputs before the core has started; another program\'s answers are not read', async (context) => {
  await context.close();
  // Its program held back on its way from the server (a service worker
  // would bring it past the test's hold).
  const visits = await browser.newContext({ serviceWorkers: 'block' });
  const page = await visits.newPage();
  await page.goto(server.url);
  await page.waitForSelector('html[data-panel]', { state: 'attached' });
  await page.selectOption('#WheelForm', 'dp');
  await page.fill('#WheelValue', '96');
  await page.selectOption('#Unit', 'in');
  await page.fill('#PlanNominal', '0.5');
  const setup = await page.textContent('#Setup');
  const verdict = await page.textContent('#VerdictWord');
  // Left for another page, then back with the program held back.
  await page.goto('about:blank');
  const release = await holdProgram(page);
  await page.goto(server.url);
  await page.waitForFunction(() => performance.getEntriesByName('orbisk-planner-answered').length > 0);
  expectEqual([await page.textContent('#Setup'), await page.textContent('#VerdictWord'),
    await page.evaluate(() => performance.getEntriesByName('orbisk-core-started').length)], [setup, verdict, 0],
  'the last visit\'s answer, before the core');
  release();
  await page.waitForSelector('html[data-panel]', { state: 'attached' });
  // Answers kept by another program wait for the core: marked so as the
  // next page opens, after this one has kept its own as it was left.
  await page.addInitScript(() => {
    if (location.protocol !== 'http:' || sessionStorage.getItem('another')) return;
    sessionStorage.setItem('another', 'marked');
    const kept = JSON.parse(localStorage.getItem('orbisk-first-answers'));
    localStorage.setItem('orbisk-first-answers', JSON.stringify({ ...kept, program: 'another' }));
  });
  await page.goto('about:blank');
  const releaseAgain = await holdProgram(page);
  await page.goto(server.url);
  await page.waitForTimeout(300);
  expectEqual(await page.evaluate(() => performance.getEntriesByName('orbisk-planner-answered').length), 0,
    'no answer before the core');
  releaseAgain();
  await page.waitForSelector('html[data-panel]', { state: 'attached' });
  expectEqual([await page.textContent('#Setup'), await page.textContent('#VerdictWord')], [setup, verdict],
    'the core\'s answer');
  // Answers kept damaged (a text that is no answer, an answer of another
  // shape, no text) are passed over: the core answers.
  for (const damage of ['"not JSON', '{"outcome":"answered"}', 12]) {
    // Damaged as the page opens, after the last page has kept its own.
    await page.addInitScript((damage) => {
      const kept = JSON.parse(localStorage.getItem('orbisk-first-answers'));
      const answers = Object.fromEntries(Object.keys(kept.answers).map((key) => [key, damage]));
      localStorage.setItem('orbisk-first-answers', JSON.stringify({ ...kept, answers }));
    }, damage);
    await page.reload();
    await page.waitForSelector('html[data-panel]', { state: 'attached' });
    expectEqual([await page.textContent('#Setup'), await page.textContent('#VerdictWord'),
      await page.isHidden('#StartFailure')], [setup, verdict, true], `kept answers damaged: ${damage}`);
  }
  await visits.close();
});

await check('the separator is read again when the browser\'s languages change', async (context) => {
  const page = await open(context);
  await page.evaluate(() => {
    Object.defineProperty(Navigator.prototype, 'languages', { get: () => ['fr-FR'], configurable: true });
    dispatchEvent(new Event('languagechange'));
  });
  await setInputs(page, ['19,05', '56', '10']);
  expectEqual(await outputs(page), ['29', '9,865'], 'after the change');
});

await check('a pasted text keeps its first line; the outputs show the beginning of their text', async (context) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await open(context);
  for (const pasted of ['54\n', '54\r\n12', '54\r']) {
    await setInputs(page, ['19.05', '56', '10']);
    await page.click('#Edit2', { clickCount: 3 });
    await page.evaluate((text) => navigator.clipboard.writeText(text), pasted);
    await page.keyboard.press('Control+V');
    expectEqual([await page.inputValue('#Edit2'), ...(await outputs(page))], ['54', '28', '9.878'], JSON.stringify(pasted));
    await page.keyboard.press('Control+Z');
    expectEqual([await page.inputValue('#Edit2'), ...(await outputs(page))], ['56', '29', '9.865'], 'undone');
  }
  await page.focus('#Edit5');
  await page.keyboard.press('End');
  await setInputs(page, ['1e18', '1', '1e18'], 'Edit1');
  expectEqual(await outputs(page), ['1', '1.00000000000000E+18'], 'a huge diameter');
  expectEqual(await page.evaluate(() => [document.getElementById('Edit5').scrollLeft,
    document.getElementById('Edit5').selectionStart]), [0, 0], 'shows its beginning');
  // The planner's boxes too.
  await page.waitForSelector('html[data-panel]', { state: 'attached' });
  await page.getByRole('link', { name: 'Planner' }).click();
  await page.fill('#PlanNominal', '');
  await page.focus('#PlanNominal');
  await page.evaluate(() => navigator.clipboard.writeText('12.7\n3'));
  await page.keyboard.press('Control+V');
  expectEqual(await page.inputValue('#PlanNominal'), '12.7', 'the panel\'s work diameter');
});

await check('keyboard only: the boxes in order, each with its focus ring, the tabs before them', async (context) => {
  const page = await open(context);
  await page.waitForSelector('html[data-panel]', { state: 'attached' });
  const stops = [];
  for (let k = 0; k < 5; ++k) {
    stops.push(await page.evaluate(() => {
      const element = document.activeElement;
      const style = getComputedStyle(element);
      return [element.labels?.[0]?.textContent ?? element.id,
        style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2];
    }));
    await page.keyboard.press('Tab');
  }
  expectEqual(stops, [...inputLabels, ...outputLabels].map((label) => [label, true]),
    'tab stops and their focus rings (the panel\'s own in panel_test.mjs)');
  await page.focus('#Edit5');
  await page.keyboard.press('Shift+Tab');
  expectEqual(await page.evaluate(() => document.activeElement.labels[0].textContent), 'Number of Crests',
    'back again');
  // Back from the window's first box: the language, then the tabs.
  await page.focus('#Edit1');
  await page.keyboard.press('Shift+Tab');
  expectEqual(await page.evaluate(() => document.activeElement.id), 'Language', 'the language before the window');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  expectEqual(await page.evaluate(() => document.activeElement.textContent), 'Planner', 'the tabs before the window');
});

await check('loads nothing from other hosts and stores nothing but the site', async (context) => {
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const page = await open(context);
  const blocked = await page.evaluate(() => new Promise((done) => {
    document.addEventListener('securitypolicyviolation', (event) => done(event.violatedDirective));
    fetch('http://127.0.0.2:9/').catch(() => {});
    setTimeout(() => done('not blocked'), 2000);
  }));
  expectEqual(blocked, 'connect-src', 'another host');
  const foreign = requests.filter((url) => !url.startsWith(server.url) && url !== 'http://127.0.0.2:9/');
  expectEqual(foreign, [], 'requests to other hosts');
  expectEqual(await page.evaluate(() => [localStorage.length, sessionStorage.length, document.cookie]),
    [0, 0, ''], 'storage');
});

await check('installable: the manifest names Orbisk, its icons and a standalone display', async (context) => {
  const page = await open(context);
  const manifest = await page.evaluate(async () => {
    const href = document.querySelector('link[rel=manifest]').href;
    const data = await (await fetch(href)).json();
    const icons = await Promise.all(data.icons.map(async (icon) =>
      [icon.sizes, (await fetch(new URL(icon.src, href))).ok]));
    return [data.name, data.display, icons];
  });
  expectEqual(manifest, ['Orbisk', 'standalone', [['192x192', true], ['512x512', true], ['any', true]]], 'manifest');
});

await check('fits its screen: 320 px and up, text at 200 % without overlaps, at the tabs\' left edge', async (context) => {
  const page = await open(context);
  await page.waitForSelector('html[data-panel]', { state: 'attached' });
  // Every piece of the window's text and every box apart from the others.
  const apart = () => overlaps(page, 'h1, #StartFailure, #TamselForm :is(label, input)');
  for (const width of [320, 360, 768, 1280]) {
    for (const size of ['', '200%']) {
      await page.setViewportSize({ width, height: 800 });
      await page.evaluate((fontSize) => { document.documentElement.style.fontSize = fontSize; }, size);
      const [scrollWidth, smallest, cut] = await page.evaluate(() => [document.documentElement.scrollWidth,
        Math.min(...[...document.querySelectorAll('input, select')].map((e) => parseFloat(getComputedStyle(e).fontSize))),
        [...document.querySelectorAll('#TamselForm label')].filter((label) => label.scrollWidth > label.clientWidth + 1)
          .map((label) => label.textContent)]);
      const where = `${width} px${size && ` at ${size}`}`;
      expect(scrollWidth <= width, `${where}: the page is ${scrollWidth} px wide`);
      expect(smallest >= 16, `${where}: a box's text is ${smallest} px`);
      expectEqual([await apart(), cut], [[], []], `${where}: overlaps, labels cut`);
    }
  }
  await page.evaluate(() => { document.documentElement.style.fontSize = ''; });
  // On a desktop the window stands at the left edge of the tabs, which
  // take the width of the page.
  await page.setViewportSize({ width: 1280, height: 800 });
  const [form, tabs] = await page.evaluate(() => ['#TamselForm', '.tools']
    .map((selector) => document.querySelector(selector).getBoundingClientRect()).map((r) => [r.left, r.width]));
  expect(form[0] >= tabs[0] && form[0] <= tabs[0] + 20, `the window at ${form[0]}, the tabs at ${tabs[0]} px`);
  expect(tabs[1] >= 1000, `the tabs ${tabs[1]} px wide`);
  mkdirSync(`${out}/screenshots`, { recursive: true });
  for (const [width, scheme] of [[360, 'light'], [1280, 'light'], [360, 'dark'], [1280, 'dark']]) {
    await page.emulateMedia({ colorScheme: scheme });
    await page.setViewportSize({ width, height: 800 });
    await page.screenshot({ path: `${out}/screenshots/page-${width}-${scheme}.png` });
  }
  await page.setViewportSize({ width: 360, height: 800 });
  await setInputs(page, ['19.05', '0', '10'], 'Edit2');
  await page.screenshot({ path: `${out}/screenshots/error-360-dark.png` });
});

await check('the page\'s policy: scripts from the site and its one script element by hash, its one style element by hash', async (context) => {
  const page = await open(context);
  const policy = await page.evaluate(async () => {
    const text = document.querySelector('meta[http-equiv="Content-Security-Policy"]').content;
    const directives = Object.fromEntries(text.split(';').map((part) => part.trim().split(/\s+/))
      .map(([name, ...values]) => [name, values]));
    const hashOf = async (element) => {
      const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(element.textContent));
      return `'sha256-${btoa(String.fromCharCode(...new Uint8Array(digest)))}'`;
    };
    const hashes = await Promise.all([...document.querySelectorAll('style')].map(hashOf));
    const inline = [...document.scripts].filter((script) => !script.src);
    const scriptHashes = await Promise.all(inline.map(hashOf));
    const handlers = [...document.querySelectorAll('*')].flatMap((element) =>
      [...element.attributes].filter((attribute) => attribute.name.startsWith('on')).map((attribute) => attribute.name));
    return {
      defaults: directives['default-src'],
      scripts: directives['script-src'].filter((value) => !scriptHashes.includes(value)),
      scriptsByHash: directives['script-src'].filter((value) => scriptHashes.includes(value)).length,
      styles: directives['style-src'].filter((value) => !hashes.includes(value)), styleElements: hashes.length,
      inlineScripts: inline.length, scriptElements: document.scripts.length, handlers,
      // Anything looser beyond compiling WebAssembly.
      unsafe: /'unsafe-|\*|data:|blob:|https?:/.test(text.replace("'wasm-unsafe-eval'", '')),
    };
  });
  expectEqual(policy, { defaults: ["'none'"], scripts: ["'self'", "'wasm-unsafe-eval'"], scriptsByHash: 1,
    styles: ["'self'"], styleElements: 1, inlineScripts: 1, scriptElements: 1, handlers: [], unsafe: false },
  'the policy');
});

await check('the accessibility audit finds nothing serious: light, dark, error box, failed start', async (context) => {
  await context.close();
  // The contexts bypass the page's policy to add the audit's script.
  const audited = await browser.newContext({ bypassCSP: true });
  try {
    const page = await open(audited);
    for (const scheme of ['light', 'dark']) {
      await page.emulateMedia({ colorScheme: scheme });
      expectEqual(await audit(page), [], scheme);
    }
    await setInputs(page, ['19.05', '0', '10'], 'Edit2');
    expectEqual(await audit(page), [], 'error box');
  } finally {
    await audited.close();
  }
  const failedStart = await browser.newContext({ bypassCSP: true, serviceWorkers: 'block' });
  try {
    const page = await failedStart.newPage();
    await damagedProgram(page);
    await page.goto(server.url);
    await page.getByRole('alert').waitFor();
    for (const scheme of ['light', 'dark']) {
      await page.emulateMedia({ colorScheme: scheme });
      expectEqual(await audit(page), [], `failed start, ${scheme}`);
    }
  } finally {
    await failedStart.close();
  }
});

await check('when the core cannot start, the page says why in plain words', async (context) => {
  await context.close();
  const refused = 'its program would not compile: it is damaged, or WebAssembly is blocked here';
  const failures = [
    ['no WebAssembly', (page) => page.addInitScript(() => { delete globalThis.WebAssembly; }),
      'WebAssembly is missing or turned off'],
    ['WebAssembly blocked by the page\'s policy', (page) => page.route(server.url, async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, body: (await response.text()).replace(" 'wasm-unsafe-eval'", '') });
    }), refused],
    ['its program damaged', damagedProgram, refused],
    ['its program another one (empty)', withProgram(Buffer.from('\0asm\x01\0\0\0')),
      'its program stopped with an error while starting'],
    ['its program missing from the site', (page) => page.route('**/orbisk.wasm', (route) => route.fulfill({ status: 404 })),
      'its program could not be loaded from the site'],
  ];
  for (const [name, spoil, reason] of failures) {
    const spoilt = await browser.newContext({ serviceWorkers: 'block' });
    try {
      const page = await spoilt.newPage();
      await spoil(page);
      await page.goto(server.url);
      const alert = page.getByRole('alert');
      await alert.waitFor();
      // No answer stays beside the reason, the first answers shown from
      // those the page keeps taken off again.
      expectEqual([await alert.textContent(), ...(await outputs(page)), await page.textContent('#Setup'),
        await page.textContent('#RoundWork'), await page.isVisible('#Verdict'), await page.isVisible('#VerdictPart')],
      [`The calculator could not start in this browser: ${reason}.`, '', '', '', '', false, false], name);
      if (name === 'its program damaged') {
        mkdirSync(`${out}/screenshots`, { recursive: true });
        await page.setViewportSize({ width: 360, height: 640 });
        await page.screenshot({ path: `${out}/screenshots/start-failure-360-light.png` });
      }
    } finally {
      await spoilt.close();
    }
  }
});

await check('a new build replaces the service worker\'s files, though the browser caches the old', async (context) => {
  // The site as a static host serves it, the browser keeping each file an hour.
  const folder = `${out}/site-cached`;
  rmSync(folder, { recursive: true, force: true });
  cpSync(`${out}/site`, folder, { recursive: true });
  const host = await serve(folder, 3600);
  try {
    const page = await context.newPage();
    await page.goto(host.url);
    await page.waitForSelector('html[data-ready]', { state: 'attached' });
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
      }
    });
    // The next build: a changed file, hence a cache of another name.
    appendFileSync(`${folder}/manifest.webmanifest`, '\n');
    const worker = readFileSync(`${folder}/sw.js`, 'utf8');
    writeFileSync(`${folder}/sw.js`, worker.replace(/orbisk-[0-9a-f]+/, 'orbisk-next'));
    const kept = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      await registration.update();
      const worker = registration.installing;
      await new Promise((done) => worker.addEventListener('statechange', () => {
        if (worker.state === 'activated') done();
      }));
      const file = await (await caches.open('orbisk-next')).match('manifest.webmanifest');
      return [await caches.keys(), (await file.text()).endsWith('}\n\n')];
    });
    expectEqual(kept, [['orbisk-next'], true], 'the caches and the new build\'s file in them');
  } finally {
    await host.stop();
  }
});

await check('works offline once visited: a reload with the server stopped', async (context) => {
  const page = await open(context);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
    }
  });
  await server.stop();
  await page.reload();
  await page.waitForSelector('html[data-ready]', { state: 'attached' });
  expectEqual(await outputs(page), ['29', '9.865'], 'outputs offline');
  await setInputs(page, ['19.05', '54', '10'], 'Edit2');
  expectEqual(await outputs(page), ['28', '9.878'], 'recalculates offline');
});

await browser.close();
await server.stop();
if (failures.length > 0) {
  console.log(`FAILED: ${failures.join('; ')}`);
  process.exit(1);
}
console.log('the page passed every check');
