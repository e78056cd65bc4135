// The planning panel in headless Chromium, driven by its boxes' labels as a
// person would: the verdict and its drawing, the plain sentences of what
// to change, the table and its CSV, an unmarked wheel, the saved wheels and
// their ranking, the print layout, a shared link, the trade's worked
// answers, offline use, keyboard order, narrow screens, large text and an
// accessibility audit. Screenshots go to WEB_BUILD/screenshots.
// Usage: node panel_test.mjs WEB_BUILD
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import {
  audit, checker, cribWheels, expect, expectEqual, launch, out, overlaps, serve, wheelFile,
} from './browser.mjs';

const server = await serve();
const browser = await launch();
const { check, failures } = checker(browser);
mkdirSync(`${out}/screenshots`, { recursive: true });

async function open(context, path = '', url = server.url) {
  const page = await context.newPage();
  await page.goto(url + path);
  await page.waitForSelector('html[data-panel]', { state: 'attached' });
  return page;
}

const field = (page, label) => page.getByLabel(label, { exact: true });

// Sets the panel's boxes by their labels, in order: a select takes its
// option's value, a box the text.
async function set(page, pairs) {
  for (const [label, value] of pairs) {
    const box = field(page, label);
    if (await box.evaluate((element) => element.tagName === 'SELECT')) await box.selectOption(value);
    else await box.fill(value);
  }
  // The saved wheels' ranking follows the answer a frame later.
  await page.waitForFunction(() => !document.getElementById('Ranking').hasAttribute('aria-busy'));
}

// What the panel shows, as texts.
const answer = (page) => page.evaluate(() => {
  const text = (id) => document.getElementById(id).textContent;
  return {
    setup: text('Setup'),
    round: text('RoundWork'),
    // The planner's message: about the whole, or at the box it is about.
    status: [text('PlanStatus'), ...[...document.querySelectorAll('#Planning .problem:not([hidden])')]
      .map((line) => line.textContent)].join(''),
    verdict: text('VerdictWord'),
    share: text('VerdictShare'),
    summary: text('VerdictSummary'),
    fit: [...document.querySelectorAll('#Fit ul')].map((list) => [...list.children].map((item) => item.textContent)),
    rows: [...document.querySelectorAll('#PlanTable tbody tr')]
      .map((row) => [row.className, ...[...row.cells].map((cell) => cell.firstChild?.textContent ?? '')]),
  };
});

// A reader under a decimal comma who chose English on the page: the
// separator's checks read in the page's English texts.
async function commaContext(options = {}) {
  const context = await browser.newContext({ locale: 'de-DE', ...options });
  await context.addInitScript(() => {
    if (!localStorage.getItem('orbisk-language')) localStorage.setItem('orbisk-language', 'en');
  });
  return context;
}

// The words of the planner's texts that the browser breaks over two lines
// (a break after a hyphen, a slash or a soft hyphen is a word's own), each
// with the id of the element it stands in.
const brokenWords = (page) => page.evaluate(() => {
  const found = [];
  const texts = document.createTreeWalker(document.getElementById('Planning'), NodeFilter.SHOW_TEXT);
  for (let node = texts.nextNode(); node; node = texts.nextNode()) {
    const element = node.parentElement;
    if (element.getClientRects().length === 0 || element.closest('select, svg')) continue;
    for (const word of node.nodeValue.matchAll(/[^\s\-/\u00ad]+[-/\u00ad]?/gu)) {
      const range = document.createRange();
      range.setStart(node, word.index);
      range.setEnd(node, word.index + word[0].length);
      // A soft hyphen broken at is drawn at the end of the line before,
      // and counted by the browser in the rectangles of what follows it.
      const rects = [...range.getClientRects()].filter((rect) => rect.width > 0)
        .slice(node.nodeValue[word.index - 1] === '\u00ad' ? 1 : 0);
      const lines = new Set(rects.map((rect) => Math.round(rect.top)));
      if (lines.size > 1) found.push(`${word[0]} (${element.closest('[id]').id})`);
    }
  }
  return found;
});

// The choices of the planner's drop-down lists wider than the list's box
// leaves them (its padding, and the arrow at its side).
const cutChoices = (page) => page.evaluate(() => {
  const arrow = 20;
  const probe = document.body.appendChild(document.createElement('span'));
  probe.style.cssText = 'position: absolute; white-space: pre; visibility: hidden';
  const found = [];
  for (const list of document.querySelectorAll('#Planning select:not([size])')) {
    if (list.getClientRects().length === 0) continue;
    const style = getComputedStyle(list);
    probe.style.font = style.font;
    const room = list.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - arrow;
    for (const choice of list.options) {
      probe.textContent = choice.text;
      if (probe.getBoundingClientRect().width > room) found.push(`${list.id}: ${choice.text}`);
    }
  }
  probe.remove();
  return found;
});

const dp96 = [['Wheel given by', 'dp'], ['Diametral pitch', '96'], ['Pattern', 'straight'], ['Unit of the work', 'in'],
  ['Decimals', '3']];

await check('the verdict and its drawing for a blank that tracks and one that does not', async (context) => {
  const page = await open(context);
  const drawing = () => page.evaluate(() => {
    const svg = document.getElementById('Scale');
    const x = (element) => Number(element.getAttribute('x1'));
    const marker = x(svg.querySelector('line.blank'));
    const inside = (selector) => [...svg.querySelectorAll(selector)].some((band) =>
      Number(band.getAttribute('x')) <= marker && marker <= Number(band.getAttribute('x')) + Number(band.getAttribute('width')));
    return {
      ticks: [...svg.querySelectorAll('line.tick')].map(x),
      marker,
      inPrecise: inside('rect.band-precise'),
      inGeneral: inside('rect.band-general'),
      labels: [...svg.querySelectorAll('text')].map((label) => label.textContent),
      colour: getComputedStyle(document.getElementById('Verdict')).color,
      markerColour: getComputedStyle(svg.querySelector('line.blank')).stroke,
      alternative: [svg.getAttribute('role'), document.getElementById(svg.getAttribute('aria-describedby')).textContent],
    };
  });
  await set(page, [...dp96, ['Work diameter', '1/2']]);
  const tracking = await answer(page);
  expectEqual([tracking.setup, tracking.verdict, tracking.share, tracking.summary],
    ['96 DP, straight, on 1/2 in', 'precise', '0.0 % of the pitch',
      '0.500 lies on 48 crests (0.500): 0.0 % of the pitch, precise; the tolerance of 8.0 % is met.'], 'on 1/2 in');
  const onLine = await drawing();
  expectEqual([onLine.marker === onLine.ticks[0], onLine.inPrecise, onLine.labels],
    [true, true, ['0.500', '48 crests', '0.510', '49 crests', '0.500']],
    'the marker on the tracking diameter, inside its 4 % band');
  expectEqual(onLine.alternative, ['img', 'A scale from 48 crests (0.500) to 49 crests (0.510), with bands of 4 % and '
    + '8 % of the pitch round each tracking diameter and the tolerance of 8.0 %, the blank 0.500 marked on it.'],
  'the text alternative says what is drawn');
  await set(page, [['Work diameter', '0.495']]);
  const off = await answer(page);
  expectEqual([off.verdict, off.share, off.summary], ['double tracking likely', '15.3 % of the pitch',
    '0.495 lies 0.005 below 48 crests (0.500): 15.3 % of the pitch, double tracking likely; the tolerance of 8.0 % is not met.'],
  'on 0.495 in');
  const between = await drawing();
  expect(between.ticks[0] < between.marker && between.marker < between.ticks[1] && !between.inGeneral,
    `the marker between the tracking diameters, outside their bands: ${JSON.stringify(between)}`);
  expect(between.colour !== onLine.colour && between.markerColour === between.colour,
    'the verdict and the marker change colour with the verdict');
  // With a growth the marker stands where the blank grows to, and its
  // label says both, kept whole within the drawing.
  await set(page, [['Growth allowance', '0.005']]);
  await answer(page);
  const grown = await drawing();
  const label = await page.evaluate(() => {
    const text = [...document.querySelectorAll('#Scale text')].at(-1).getBBox();
    return { left: text.x, right: text.x + text.width, width: document.getElementById('Scale').viewBox.baseVal.width };
  });
  expectEqual([grown.marker === grown.ticks[0], grown.labels.at(-1), label.left >= 0 && label.right <= label.width],
    [true, '0.495 \u2192 0.500', true], 'the marker on what the blank grows to, labelled with both');
  await set(page, [['Growth allowance', '']]);
  // A tolerance of the user's own: a length, drawn as its own band.
  await set(page, [['Tolerance', '0.006']]);
  expectEqual((await answer(page)).summary, '0.495 lies 0.005 below 48 crests (0.500): 15.3 % of the pitch, '
    + 'within your tolerance; the tolerance of 0.006 is met.', 'a tolerance as a length');
});

// Any double typed as the work diameter is answered as it is typed: the
// search never steps through the counts (it once took seconds a keystroke
// for -1e10), and a value the core cannot take (no blank is 0 or less) gets
// its message.
await check('every work diameter answered at once: negative, huge, -0 and denormal', async (context) => {
  const page = await open(context);
  await set(page, dp96);
  const cases = [
    ['-1e10', 'The work diameter must be positive.', []],
    ['1e308', '"1e308" holds more crests of this wheel than 2147483647.', []],
    ['-0', 'The work diameter must be positive.', []],
    ['1e-320', '', ['1']],
  ];
  for (const [typed, message, crests] of cases) {
    await set(page, [['Work diameter', typed]]);
    const shown = await answer(page);
    expectEqual([shown.status.includes(message), shown.rows.filter((row) => row[0] === 'above').map((row) => row[1])],
      [true, crests], typed);
  }
});

await check('what to change, in plain sentences; a pattern that does not change a DP wheel says why', async (context) => {
  const page = await open(context);
  await set(page, [...dp96, ['Work diameter', '0.495']]);
  expectEqual((await answer(page)).fit, [
    ['Turn the blank down to 0.490 (47 crests)', 'or set the knurl\'s axis at 8.5° to the work\'s (47 crests)'],
    ['or start from 0.500 stock (48 crests)'],
    ['or use a 0.5 mm straight wheel: 79 crests at 0.495, 0.0 % of the pitch, precise',
      'or use a 0.6 mm diagonal or diamond 30° wheel: 57 crests at 0.495, 0.4 % of the pitch, precise',
      'or use a 20 TPI diagonal or diamond 30° wheel: 27 crests at 0.496, 2.1 % of the pitch, precise',
      'or use a 1.2 mm straight wheel: 33 crests at 0.496, 2.7 % of the pitch, precise',
      'or use a 47 TPI straight wheel: 73 crests at 0.494, 2.8 % of the pitch, precise'],
  ], 'the fit');
  await set(page, [['Growth allowance', '0.002']]);
  expectEqual((await answer(page)).fit[1][0], 'or start from 0.498 stock so that it grows to 0.500 (48 crests)',
    'with a growth');
  await set(page, [['Pattern', 'diamond']]);
  const diamond = await answer(page);
  expectEqual([diamond.setup, diamond.rows.find((row) => row[0] === 'above')[1],
    await page.textContent('#PatternNote'), await field(page, 'Pattern angle, degrees').inputValue()],
  ['96 DP, diamond 30°, on 0.495 in', '48', 'A diametral pitch is counted round the wheel\'s rim, so its helix does '
    + 'not change the tracking diameters.', '30'], 'a diamond DP wheel rolls as the straight one');
  // The markings of the trade offered for the form.
  expectEqual(await page.evaluate(() => [...document.getElementById('Markings').options].map((o) => o.value)),
    ['64', '96', '128', '160'], 'DP suggestions');
});

await check('the trade\'s worked answers, through the page', async (context) => {
  const page = await open(context);
  // 96 DP on 1/2 in stock: 48 teeth; next up 49 at 0.5104 in.
  await set(page, [...dp96, ['Work diameter', '1/2'], ['Decimals', '4']]);
  const dp = await answer(page);
  expectEqual(dp.rows.filter((row) => row[0]).map((row) => row.slice(0, 3)),
    [['below', '48', '0.5000'], ['above', '49', '0.5104']], '96 DP on 1/2 in');
  expectEqual(dp.fit[0][0], '0.5000 lies on 48 crests (0.5000): 0.0 % of the pitch, precise, within the tolerance of '
    + '8.0 %; nothing to change.', 'nothing to change');
  // 1 mm pitch, straight, between 10 and 11 mm: 32, 33, 34 every 1/pi mm.
  await set(page, [['Unit of the work', 'mm'], ['Wheel given by', 'pitch'], ['Circular pitch', '1'],
    ['Work diameter', '10.5'], ['Decimals', '3']]);
  const pitch = await answer(page);
  expectEqual(pitch.rows.filter((row) => ['32', '33', '34'].includes(row[1])).map((row) => row.slice(1, 3)),
    [['32', '10.186'], ['33', '10.504'], ['34', '10.823']], '1 mm pitch between 10 and 11 mm');
  expectEqual(pitch.round, 'Round the work: a pitch of 1.000 mm, 25.400 TPI; a tracking diameter every 0.318 mm.',
    'every 1/pi mm');
  // 20 TPI normal on a 30 degree diagonal: 17.32 TPI round the work.
  await set(page, [['Wheel given by', 'tpi'], ['Teeth per inch', '20'], ['Pattern', 'diagonal'],
    ['Pattern angle, degrees', '30'], ['Unit of the work', 'in'], ['Work diameter', '1'], ['Decimals', '2']]);
  expectEqual((await answer(page)).round, 'Round the work: a pitch of 0.06 in, 17.32 TPI; a tracking diameter every 0.02 in.',
    '20 TPI at 30°');
  // Which of my two saved wheels tracks on 12 mm?
  await set(page, [['Unit of the work', 'mm'], ['Wheel given by', 'pitch'], ['Circular pitch', '0.8'],
    ['Pattern', 'diamond'], ['Pattern angle, degrees', '30'], ['Decimals', '3'], ['Name', '15x4 RGE 0.8']]);
  await page.getByRole('button', { name: 'Save this wheel' }).click();
  await set(page, [['Wheel given by', 'dp'], ['Diametral pitch', '96'], ['Name', '96 DP diamond']]);
  await page.getByRole('button', { name: 'Save this wheel' }).click();
  await set(page, [['Work diameter', '12']]);
  const ranking = await page.evaluate(() => [...document.querySelectorAll('#Ranking tbody tr')]
    .map((row) => [...row.cells].map((cell) => cell.textContent)));
  expectEqual(ranking, [
    ['15x4 RGE 0.8', '41', '12.056', '-0.056', '6.0', '\u2248 general'],
    ['96 DP diamond', '45', '11.906', '+0.094', '11.3', '\u2717 double tracking likely'],
  ], 'the saved wheels on 12 mm, best first');
  // A wheel saved by its diameter in millimetres ranks on inch work as saved:
  // 19.05 mm is 3/4 in, 37.33 crests of 56 teeth on 1/2 in, 10.6 % of the pitch.
  await set(page, [['Wheel given by', 'teeth'], ['Wheel diameter', '19.05'], ['Teeth on the wheel', '56'],
    ['Name', '19.05 x 56']]);
  await page.getByRole('button', { name: 'Save this wheel' }).click();
  await set(page, [['Unit of the work', 'in'], ['Work diameter', '1/2']]);
  const inInches = await page.evaluate(() => [...document.querySelectorAll('#Ranking tbody tr')]
    .map((row) => [row.cells[0].textContent, row.cells[row.cells.length - 1].textContent]));
  expectEqual(inInches, [
    ['96 DP diamond', '\u2713 precise'],
    ['15x4 RGE 0.8', inInches[1][1]],
    ['19.05 x 56', '\u2717 double tracking likely'],
  ], 'the saved wheels on 1/2 in');
});

await check('the table: more rows on demand, verdicts, and its CSV in the browser\'s language', async (context) => {
  const page = await open(context);
  await set(page, [...dp96, ['Work diameter', '1/2']]);
  expectEqual((await answer(page)).rows.length, 6, 'three each side');
  await page.getByRole('button', { name: 'More rows' }).click();
  const rows = (await answer(page)).rows;
  expectEqual([rows.length, rows[0].slice(1, 3), rows.at(-1).slice(1, 3), rows[5]],
    [12, ['43', '0.448'], ['54', '0.563'], ['below', '48', '0.500', '0.000', '', '', '0.0', '\u2713 precise']], 'six each side');
  const csv = async (target) => {
    const [download] = await Promise.all([target.waitForEvent('download'),
      target.getByRole('button', { name: 'Download CSV' }).click()]);
    return readFileSync(await download.path(), 'utf8').split('\r\n');
  };
  const lines = await csv(page);
  expectEqual([lines[0], lines[6], lines.length], ['Crests,Tracking diameter (in),Difference: work - tracking (in),Blank diameter (in),'
    + 'Share of the pitch (%),Verdict', '48,0.500,0.000,,0.0,precise', 14], 'CSV under a decimal point');
  const german = await commaContext();
  try {
    const comma = await open(german);
    await set(comma, [...dp96, ['Work diameter', '0,495'], ['Growth allowance', '0,002']]);
    const commaLines = await csv(comma);
    // Judged by what the blank grows to (0,497), as the verdict is.
    // With a growth, the growth each row assumed after the blank.
    expectEqual(commaLines.slice(3, 5), ['47;0,490;+0,007;0,488;0,002;22,7;double tracking likely',
      '48;0,500;-0,003;0,498;0,002;9,2;double tracking likely'], 'CSV under a decimal comma, fields parted by ";"');
  } finally {
    await german.close();
  }
});

await check('an unmarked wheel: identified, and made the panel\'s wheel by its button', async (context) => {
  const page = await open(context);
  await set(page, [['Unit of the work', 'mm'], ['Measured wheel diameter', '15'], ['Counted teeth', '59']]);
  const identity = await page.evaluate(() => [...document.querySelectorAll('#Identity dt')]
    .map((term) => [term.textContent, term.nextElementSibling.textContent]));
  expectEqual(identity.at(-1), ['Matches', '0.8 mm pitch, -0.2 %'], 'the match');
  expectEqual(identity[0], ['Pitch round the rim', '0.7987 mm, 0.0314 in'], 'the pitch');
  await page.getByRole('button', { name: 'Use this wheel in the panel' }).click();
  expectEqual([await field(page, 'Wheel given by').inputValue(), await field(page, 'Wheel diameter').inputValue(),
    await field(page, 'Teeth on the wheel').inputValue(), (await answer(page)).setup],
  ['teeth', '15', '59', '15 mm wheel, 59 teeth, straight, on 12 mm'], 'the panel\'s wheel');
  await set(page, [['Counted teeth', 'x']]);
  expectEqual([await page.textContent('#CountedTeethProblem'), await field(page, 'Counted teeth').getAttribute('aria-invalid'),
    await page.isVisible('#UseIdentified')], ['Teeth: "x" is not a number.', 'true', false], 'a count that does not read');
});

await check('an unmarked wheel read both ways, then as the Teeth at 30° box says', async (context) => {
  const page = await open(context);
  await set(page, [['Unit of the work', 'mm'], ['Measured wheel diameter', '12'], ['Counted teeth', '41']]);
  const entries = () => page.evaluate(() => [...document.querySelectorAll('#Identity dt')]
    .map((term) => `${term.textContent}: ${term.nextElementSibling.textContent}`));
  const both = await entries();
  expect(both.includes('Matches: 0.8 mm pitch at 30°, -0.5 %'), `the 30° reading's match: ${both.join('; ')}`);
  expect(both.some((entry) => entry.startsWith('Pitch round the rim: ')), `the straight reading first: ${both.join('; ')}`);
  await set(page, [['Teeth at 30°?', 'straight']]);
  const straight = await entries();
  expectEqual([straight.filter((entry) => entry.includes('30°')), straight.includes('Matches: none within 2 %')],
    [[], true], 'said straight: no 30° lines');
  // In the tab order after the counted teeth.
  await field(page, 'Counted teeth').focus();
  await page.keyboard.press('Tab');
  expectEqual(await page.evaluate(() => document.activeElement.id), 'TeethLie', 'the box after the counted teeth');
});

await check('what to do, said first: over the verdict\'s part on a desktop, in the verdict bar in view on a phone',
  async (context) => {
    const page = await open(context);
    await set(page, [['Wheel given by', 'pitch'], ['Circular pitch', '0.8'], ['Pattern', 'straight'],
      ['Unit of the work', 'mm'], ['Work diameter', '12.4']]);
    const shown = () => page.evaluate(() => {
      const seen = (id) => {
        const element = document.getElementById(id);
        const r = element.getBoundingClientRect();
        return element.checkVisibility() && r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth;
      };
      return { action: document.getElementById('Action').textContent, inPart: seen('Action'), inBar: seen('BarAction'),
        first: document.getElementById('VerdictPart').firstElementChild.id,
        above: document.getElementById('Action').getBoundingClientRect().bottom
          <= document.getElementById('VerdictTitle').getBoundingClientRect().top };
    });
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.evaluate(() => scrollTo(0, 0));
    const desktop = await shown();
    expect(desktop.action.startsWith('Turn the blank down to '), `the action: ${desktop.action}`);
    expectEqual([desktop.inPart, desktop.inBar, desktop.first, desktop.above], [true, false, 'Action', true],
      '1280 px: over the verdict, not in the bar');
    await page.setViewportSize({ width: 360, height: 740 });
    for (const where of ['top', 'table']) {
      if (where === 'top') await page.evaluate(() => scrollTo(0, 0));
      else await page.locator('#PlanTable').scrollIntoViewIfNeeded();
      const phone = await shown();
      expectEqual([phone.inBar, phone.inPart], [true, false], `360 px, at the ${where}: in the bar, in view`);
      expectEqual(await page.textContent('#BarAction'), desktop.action, `360 px, at the ${where}: the same words`);
    }
    await page.evaluate(() => scrollTo(0, 0));
    await page.screenshot({ path: `${out}/screenshots/action-360.png` });
    await set(page, [['Work diameter', 'x']]);
    expectEqual(await page.isVisible('#BarAction'), false, 'no answer: no action');
  });

await check('my wheels: save, pick, rename, delete, export and import; a broken file changes nothing', async (context) => {
  const page = await open(context);
  const names = () => page.evaluate(() => [...document.getElementById('MyWheels').options].map((o) => o.text));
  const status = () => page.textContent('#WheelsStatus');
  const click = (name) => page.getByRole('button', { name, exact: true }).click();
  await click('Save this wheel');
  expectEqual(await status(), 'Give the wheel a name first.', 'no name');
  await set(page, [...dp96, ['Pattern', 'diamond'], ['Name', '96 DP diamond']]);
  await click('Save this wheel');
  await set(page, [['Unit of the work', 'mm'], ['Wheel given by', 'pitch'], ['Circular pitch', '0.8'],
    ['Pattern', 'straight'], ['Name', '15x4 RAA 0.8']]);
  await click('Save this wheel');
  expectEqual(await names(), ['96 DP diamond', '15x4 RAA 0.8'], 'saved');
  await page.reload();
  await page.waitForSelector('html[data-panel]', { state: 'attached' });
  expectEqual(await names(), ['96 DP diamond', '15x4 RAA 0.8'], 'kept over a reload');
  expectEqual(await field(page, 'Circular pitch').inputValue(), '0.8', 'the last inputs kept over a reload');
  await field(page, 'Saved wheels').selectOption({ label: '96 DP diamond' });
  await click('Use');
  expectEqual([await field(page, 'Wheel given by').inputValue(), await field(page, 'Diametral pitch').inputValue(),
    await field(page, 'Pattern').inputValue()], ['dp', '96', 'diamond'], 'picked');
  await set(page, [['Name', '96 DP knurl']]);
  await click('Rename to the name');
  expectEqual([await names(), await status()], [['96 DP knurl', '15x4 RAA 0.8'],
    'Renamed "96 DP diamond" to "96 DP knurl". Undo'], 'renamed, with its Undo');
  const [download] = await Promise.all([page.waitForEvent('download'), click('Export')]);
  const exported = readFileSync(await download.path(), 'utf8');
  expectEqual(JSON.parse(exported).wheels.map((wheel) => [wheel.name, wheel.form, wheel.value]),
    [['96 DP knurl', 'dp', '96'], ['15x4 RAA 0.8', 'pitch', '0.8mm']], 'exported, the pitch with its unit');
  await field(page, 'Saved wheels').selectOption({ label: '15x4 RAA 0.8' });
  await field(page, 'Saved wheels').press('Enter');
  expectEqual([await field(page, 'Wheel given by').inputValue(), await field(page, 'Circular pitch').inputValue()],
    ['pitch', '0.8mm'], 'picked by Enter');
  await click('Delete');
  expectEqual(await names(), ['96 DP knurl'], 'deleted');
  const importing = (name, text) => field(page, 'Import')
    .setInputFiles({ name, mimeType: 'application/json', buffer: Buffer.from(text) });
  for (const [name, text, message] of [
    ['notes.json', 'not json {', 'This file is not a list of wheels: it is not JSON. The list is unchanged. Undo'],
    ['other.json', '{"wheels": 3}', 'This file is not a list of wheels exported by Orbisk. The list is unchanged. Undo'],
    ['broken.json', exported.replace('"dp"', '"gear"'),
      'This file is not a list of wheels: its wheel number 1 is incomplete or unknown. The list is unchanged. Undo'],
  ]) {
    await importing(name, text);
    await page.waitForFunction((m) => document.getElementById('WheelsStatus').textContent === m, message);
    expectEqual(await names(), ['96 DP knurl'], `${name}: nothing lost`);
  }
  await importing('wheels.json', exported);
  await page.waitForFunction(() => document.getElementById('WheelsStatus').textContent.startsWith('Imported'));
  expectEqual(await names(), ['96 DP knurl', '15x4 RAA 0.8'], 'imported: the identical one once, the deleted one back');
});

// ---- My wheels kept as saved, and at the scale of a tool crib.

const press = (page, name) => page.getByRole('button', { name, exact: true }).click();
const wheelsSaid = async (page, message) => {
  try {
    await page.waitForFunction((m) => document.getElementById('WheelsStatus').textContent === m, message);
  } catch {
    throw new Error(`the list's message: ${await page.textContent('#WheelsStatus')}, expected ${message}`);
  }
};
const importFile = (page, name, buffer) => field(page, 'Import').setInputFiles({ name, mimeType: 'application/json', buffer });
const reload = async (page) => {
  await page.reload();
  await page.waitForSelector('html[data-panel]', { state: 'attached' });
};
// Every page of the saved wheels' list and of their ranking, as the pagers
// under them turn (from the first page on), once the ranking is made: the
// list's names, and the ranking's rows as their cells' texts.
const everyPage = async (page) => {
  await page.waitForFunction(() => !document.getElementById('Ranking').hasAttribute('aria-busy'));
  return page.evaluate(() => {
    const button = (name) => [...document.querySelectorAll('button')].find((element) => element.textContent === name);
    const turn = (previous, next, read) => {
      while (!button(previous).disabled && button(previous).checkVisibility()) button(previous).click();
      const found = [];
      for (;;) {
        found.push(...read());
        if (button(next).disabled || !button(next).checkVisibility()) return found;
        button(next).click();
      }
    };
    return {
      list: turn('Previous 100', 'Next 100', () => [...document.getElementById('MyWheels').options].map((o) => o.text)),
      ranking: turn('Previous 20', 'Next 20', () => [...document.querySelectorAll('#Ranking tbody tr')]
        .map((row) => [...row.cells].map((cell) => cell.textContent))),
    };
  });
};

const savedNames = (page) => page.evaluate(() => [...document.getElementById('MyWheels').options].map((o) => o.text));
const wheelsStatus = (page) => page.textContent('#WheelsStatus');
const longest = `${'N'.repeat(199)}!`;

await check('my wheels kept as saved: a name or text too long for the list refused before saving, the longest kept, '
  + 'the limits stated', async (context) => {
  const page = await open(context);
  for (const [boxes, message] of [
    [[['Name', 'x'.repeat(1000)]], 'A name has at most 200 characters; this one has 1000. Nothing was saved.'],
    [[['Diametral pitch', '9'.repeat(201)], ['Name', '96 DP']],
      'A saved wheel\'s texts have at most 200 characters; Diametral pitch has 201. Nothing was saved.'],
  ]) {
    await set(page, [...dp96, ...boxes]);
    await press(page, 'Save this wheel');
    await reload(page);
    expectEqual([await wheelsStatus(page), await savedNames(page)], ['', []], `${message}: nothing kept`);
    await set(page, [...dp96, ...boxes]);
    await press(page, 'Save this wheel');
    expectEqual(await wheelsStatus(page), message, 'the reason');
  }
  await set(page, [...dp96, ['Name', longest]]);
  await press(page, 'Save this wheel');
  await set(page, [['Name', '96 DP']]);
  await press(page, 'Save this wheel');
  await reload(page);
  expectEqual(await savedNames(page), [longest, '96 DP'], 'a name of 200 characters kept over a reload');
  await field(page, 'Saved wheels').selectOption({ label: '96 DP' });
  await set(page, [['Name', `${longest}?`]]);
  await press(page, 'Rename to the name');
  expectEqual([await wheelsStatus(page), await savedNames(page)], ['A name has at most 200 characters; this one has 201. '
    + 'The wheel keeps its name.', [longest, '96 DP']], 'renamed to a name too long');
  expect((await page.textContent('#MyWheelsPart .hint')).replace(/\s+/g, ' ').includes(
    'up to 10000 wheels, each name up to 200 characters; a file to import up to 10 MB.'), 'the limits stated');
});

await check('saving over a name and deleting are undone: the earlier wheel back, over a reload; an Undo too late '
  + 'changes nothing', async (context) => {
  const page = await open(context);
  await set(page, [...dp96, ['Pattern', 'diamond'], ['Name', longest]]);
  await press(page, 'Save this wheel');
  await set(page, [['Pattern', 'straight'], ['Name', '96 DP']]);
  await press(page, 'Save this wheel');
  await set(page, [['Diametral pitch', '128']]);
  await press(page, 'Save this wheel');
  expectEqual(await wheelsStatus(page), 'Saved over "96 DP". Undo', 'saved over, with its Undo');
  await press(page, 'Undo');
  expectEqual(await wheelsStatus(page), '"96 DP" is back as it was. Undo Redo', 'undone, with its Redo and the Undo before');
  await reload(page);
  await field(page, 'Saved wheels').selectOption({ label: '96 DP' });
  await press(page, 'Use');
  expectEqual(await field(page, 'Diametral pitch').inputValue(), '96', 'the earlier wheel kept');
  await field(page, 'Saved wheels').selectOption({ label: longest });
  await press(page, 'Delete');
  expectEqual([await wheelsStatus(page), await savedNames(page)], [`Deleted "${longest}". Undo`, ['96 DP']],
    'deleted, with its Undo');
  await press(page, 'Undo');
  expectEqual(await wheelsStatus(page), `"${longest}" is back. Redo`, 'undone, with its Redo');
  await reload(page);
  expectEqual(await savedNames(page), [longest, '96 DP'], 'the deleted wheel back in its place over a reload');
  // The list changed in another tab after a deletion: its Undo changes nothing.
  await field(page, 'Saved wheels').selectOption({ label: '96 DP' });
  await press(page, 'Delete');
  const other = await open(context);
  await set(other, [['Name', 'Other']]);
  await press(other, 'Save this wheel');
  await page.waitForFunction(() => document.getElementById('MyWheels').options.length === 2);
  expectEqual([await page.getByRole('button', { name: 'Undo', exact: true }).count(), await savedNames(page)],
    [0, [longest, 'Other']], 'the list changed elsewhere: no Undo offered');
});

await check('importing: a file too large refused before it is read, a list past its limit refused, an import undone, '
  + 'the same file twice adds nothing', async (context) => {
  const page = await open(context);
  const names = () => savedNames(page);
  await set(page, [...dp96, ['Name', 'Kept']]);
  await press(page, 'Save this wheel');
  const full = cribWheels(10001);
  for (const [file, message] of [
    [Buffer.alloc(10000001, '['), 'This file is too large to be a list of wheels: a list holds at most 10000 wheels and '
      + 'its file at most 10 MB. The list is unchanged. Undo'],
    [wheelFile(full), 'This file holds 10001 wheels; a list holds at most 10000. The list is unchanged. Undo'],
    [wheelFile(full.slice(1)), 'With this file the list would hold 10001 wheels; it holds at most 10000. '
      + 'The list is unchanged. Undo'],
  ]) {
    await importFile(page, 'big.json', file);
    await wheelsSaid(page, message);
    expectEqual(await names(), ['Kept'], message);
  }
  // Names taken: numbered, and cut where the whole would be too long.
  const other = { ...full[0], name: 'Kept' };
  const file = wheelFile([other, { ...full[1], name: 'Kept' }, { ...full[2], name: longest }, full[3]]);
  await set(page, [['Name', longest], ['Pattern', 'diamond']]);
  await press(page, 'Save this wheel');
  await importFile(page, 'some.json', file);
  await wheelsSaid(page, 'Imported 4 wheels from some.json; the list has 6. Undo');
  await press(page, 'Undo');
  await wheelsSaid(page, 'The import is undone: the list is as it was. Undo Redo');
  expectEqual(await names(), ['Kept', longest], 'an import undone');
  const imported = ['Kept', longest, 'Kept (imported)', 'Kept (imported 2)', `${'N'.repeat(189)} (imported)`, full[3].name];
  // The second time (after a reload) the list does not change: nothing to undo.
  for (const [time, undo] of [['once', ' Undo'], ['twice', '']]) {
    await importFile(page, 'some.json', file);
    await wheelsSaid(page, `Imported 4 wheels from some.json; the list has 6.${undo}`);
    await reload(page);
    expectEqual(await names(), imported, `imported ${time}, over a reload`);
  }
});

await check('a tool crib of 3000 wheels: the list, the ranking\'s order and a reload agree', async (context) => {
  const page = await open(context);
  const crib = cribWheels(3000);
  // A kept wheel that shares a name with one of the file's.
  await set(page, [...dp96, ['Unit of the work', 'mm'], ['Work diameter', '12'], ['Name', crib[7].name]]);
  await press(page, 'Save this wheel');
  await importFile(page, 'crib.json', wheelFile([...crib, crib[5], crib[6]]));
  await page.waitForFunction(() => document.getElementById('WheelsStatus').textContent
    .startsWith('Imported 3002 wheels from crib.json; the list has 3001.'));
  const listed = [crib[7].name, ...crib.map((wheel, k) => (k === 7 ? `${wheel.name} (imported)` : wheel.name))];
  // The ranking: every wheel of the list once; those that track by their
  // share of the pitch, then those it cannot rank, by name.
  const agree = (shown, what) => {
    expectEqual(shown.list, listed, `${what}: the list`);
    expectEqual(shown.ranking.map((row) => row[0]).sort(), [...listed].sort(), `${what}: the ranking holds the list`);
    const ranked = shown.ranking.filter((row) => row.length === 6);
    const shares = ranked.map((row) => Number(row[4]));
    expect(shares.every((share, k) => k === 0 || shares[k - 1] <= share), `${what}: ranked by the share of the pitch`);
    const unranked = shown.ranking.slice(ranked.length).map((row) => row[0]);
    expectEqual(unranked, [...unranked].sort((a, b) => a.localeCompare(b)), `${what}: the rest by name`);
    // The crib's 375 wheels saved by their diameter in inches are carried
    // to millimetres: every wheel is ranked.
    expectEqual(unranked.length, 0, `${what}: the wheels in inches ranked on millimetres too`);
  };
  // Its pagers and the Undo after the import, on a phone and a desktop, at
  // twice the text size too.
  await page.waitForFunction(() => !document.getElementById('Ranking').hasAttribute('aria-busy'));
  expectEqual(await audit(page), [], 'the audit with the pagers shown');
  for (const width of [360, 1280]) {
    await page.setViewportSize({ width, height: 900 });
    await page.locator('#MyWheelsPart').screenshot({ path: `${out}/screenshots/crib-${width}.png` });
    await page.evaluate(() => { document.documentElement.style.fontSize = '200%'; });
    expectEqual(await overlaps(page, '#MyWheelsPart :is(label, input:not(.file), select, button, h3, p, th, td)'), [],
      `${width} px at 200 %`);
    await page.evaluate(() => { document.documentElement.style.fontSize = ''; });
  }
  const first = await everyPage(page);
  agree(first, 'imported');
  // The best wheel made the panel's: its verdict as the ranking's.
  const best = first.ranking[0][0] === crib[7].name ? { form: 'dp', value: '96', pattern: 'straight' }
    : crib.find((wheel) => first.ranking[0][0].startsWith(wheel.name));
  await set(page, [['Wheel given by', best.form], ['Pattern', best.pattern]]);
  // A diameter saved in inches is typed with its unit, on this millimetre work.
  await set(page, [[{ pitch: 'Circular pitch', tpi: 'Teeth per inch', dp: 'Diametral pitch', teeth: 'Wheel diameter' }[best.form],
    best.form === 'teeth' && best.unit === 'in' ? `${best.value}in` : best.value]]);
  if (best.form === 'teeth') await set(page, [['Teeth on the wheel', best.teeth]]);
  if (best.pattern !== 'straight') await set(page, [['Pattern angle, degrees', best.angle]]);
  expectEqual([await page.textContent('#VerdictShare'), await page.textContent('#VerdictWord')],
    [`${first.ranking[0][4]} % of the pitch`, first.ranking[0][5].slice(2)], 'the best wheel\'s verdict');
  await reload(page);
  expectEqual(await everyPage(page), first, 'over a reload');
  // Another work diameter: the ranking shown is the one for it, as a reload
  // shows it.
  await set(page, [['Work diameter', '9.5']]);
  const other = await everyPage(page);
  agree(other, 'on 9.5 mm');
  expect(JSON.stringify(other.ranking) !== JSON.stringify(first.ranking), 'ranked again on 9.5 mm');
  await reload(page);
  expectEqual(await everyPage(page), other, 'on 9.5 mm over a reload');
  // Work diameters typed faster than the ranking follows: it ranks on the
  // last one.
  await page.evaluate(() => {
    const box = document.getElementById('PlanNominal');
    for (const text of ['12', '7', '9.5']) {
      box.value = text;
      box.dispatchEvent(new Event('input', { bubbles: true }));
    }
  });
  expectEqual(await everyPage(page), other, 'on 9.5 mm typed after 12 and 7');
}, { bypassCSP: true });

await check('printed: one A4 or Letter page, no controls, the wheel and unit at the top', async (context) => {
  const page = await open(context);
  await set(page, [...dp96, ['Work diameter', '1/2'], ['Growth allowance', '0.002'], ['Decimals', '6']]);
  for (let k = 0; k < 4; ++k) await page.getByRole('button', { name: 'More rows' }).click();
  // An A4 page's printable width, about 700 px at 12 mm margins.
  await page.setViewportSize({ width: 700, height: 1000 });
  await page.emulateMedia({ media: 'print' });
  const shown = await page.evaluate(() => {
    const visible = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
    return {
      controls: [...document.querySelectorAll('input, select, button')].filter(visible).map((e) => e.id),
      first: [...document.querySelectorAll('h1, h2, h3, p, label, th, td, li')].find(visible)?.textContent,
      rows: document.querySelectorAll('#PlanTable tbody tr').length,
      fits: document.getElementById('PlanTable').getBoundingClientRect().right <= 700,
    };
  });
  expectEqual(shown, { controls: [], first: 'Will it track? 96 DP, straight, on 1/2 in', rows: 30, fits: true },
    'print view');
  for (const format of ['A4', 'Letter']) {
    const pdf = await page.pdf({ format, printBackground: true });
    writeFileSync(`${out}/screenshots/print-${format}.pdf`, pdf);
    const pages = (pdf.toString('latin1').match(/\/Type\s*\/Page\b/g) || []).length;
    expectEqual(pages, 1, `${format} pages`);
  }
});

await check('a keystroke writes its answer over the last: after a run of changes, the answer a fresh page shows',
  async (context) => {
    const page = await open(context);
    await set(page, [...dp96, ['Work diameter', '0.5'], ['Name', '96 DP']]);
    await page.getByRole('button', { name: 'Save this wheel' }).click();
    await set(page, [['Wheel given by', 'tpi'], ['Teeth per inch', '30'], ['Name', '30 TPI']]);
    await page.getByRole('button', { name: 'Save this wheel' }).click();
    // A blank column shown and hidden, rows gone with an error and back,
    // a range and back, more rows, the verdict from precise to double.
    await set(page, [...dp96, ['Work diameter', '0.495'], ['Growth allowance', '0.005']]);
    await set(page, [['Growth allowance', ''], ['Work diameter', 'half'], ['Work diameter', '0.5']]);
    await field(page, 'From one diameter to another').check();
    await set(page, [['From diameter', '0.4'], ['To diameter', '0.45']]);
    await field(page, 'Round the work diameter').check();
    await page.getByRole('button', { name: 'More rows' }).click();
    await set(page, [['Work diameter', '0.505'], ['Tolerance', '2 %']]);
    const shown = (at) => at.evaluate(() => ['Setup', 'Verdict', 'VerdictPart', 'Fit', 'TablePart', 'Ranking']
      .map((id) => document.getElementById(id).outerHTML));
    const written = await shown(page);
    const fresh = await open(context, await page.getAttribute('#ShareLink', 'href'));
    await fresh.waitForFunction(() => !document.getElementById('Ranking').hasAttribute('aria-busy'));
    expectEqual(written, await shown(fresh), 'the same answer, element for element');
  });

await check('a shared link opens the same answer; a broken one the page with the panel\'s message', async (context) => {
  const page = await open(context);
  await set(page, [...dp96, ['Pattern', 'diamond'], ['Work diameter', '0.495'], ['Tolerance', '4 %']]);
  const link = await page.getAttribute('#ShareLink', 'href');
  // The address follows once typing pauses.
  await page.waitForFunction((link) => location.hash === link, link);
  // Not at every keystroke's frame: once typing pauses, with no link
  // meanwhile.
  const written = await page.evaluate(() => new Promise((done) => {
    const box = document.getElementById('PlanNominal');
    const before = location.hash;
    box.value = '0.49';
    box.dispatchEvent(new Event('input', { bubbles: true }));
    requestAnimationFrame(() => setTimeout(() => {
      const afterFrame = location.hash;
      setTimeout(() => done([afterFrame === '', location.hash === document.getElementById('ShareLink')
        .getAttribute('href'), location.hash === before]), 1000);
    }, 0));
  }));
  expectEqual(written, [true, true, false], 'the address written once typing pauses');
  // A reload before then opens what was typed last, not the link before it.
  await page.waitForFunction(() => location.hash === document.getElementById('ShareLink').getAttribute('href'));
  await field(page, 'Work diameter').fill('0.4975');
  await page.reload();
  await page.waitForSelector('html[data-panel]', { state: 'attached' });
  expectEqual(await field(page, 'Work diameter').inputValue(), '0.4975', 'typed just before a reload');
  await set(page, [['Work diameter', '0.495']]);
  const before = await answer(page);
  const other = await browser.newContext();
  try {
    const opened = await open(other, link);
    expectEqual(await answer(opened), before, 'the same answer in a fresh browser');
    await opened.goto(`${server.url}#form=dp&value=9x6&unit=in&nominal=1%2F2`);
    await opened.reload();
    await opened.waitForSelector('html[data-panel]', { state: 'attached' });
    expectEqual([await opened.textContent('#WheelValueProblem'), await opened.inputValue('#Edit4'),
      await opened.isVisible('#VerdictPart')], ['Diametral pitch: "9x6" is not a number.', '29', false],
    'unreadable values: the window as usual, the panel\'s message at its box');
    await opened.goto(`${server.url}#form=dp&value=128&unit=in&nominal=1%2F4`);
    await opened.waitForFunction(() => document.getElementById('Setup').textContent === '128 DP, straight, on 1/4 in');
    // A unit the page does not offer: the core says why, until one is chosen.
    await opened.goto(`${server.url}#form=dp&value=96&unit=ft&nominal=1%2F2`);
    await opened.waitForFunction(() => document.getElementById('UnitProblem')?.textContent
      === 'Unit: "ft" is not a unit; give in or mm.');
    await set(opened, [['Unit of the work', 'in']]);
    expectEqual([(await answer(opened)).status, (await answer(opened)).verdict], ['', 'precise'], 'a unit chosen');
  } finally {
    await other.close();
  }
});

await check('a link made under either decimal separator opens the same answer under the other; an older link still opens',
  async () => {
    // Every input of the answer, typed under the separator `mark`.
    const typed = (mark) => [['Wheel given by', 'pitch'], ['Circular pitch', `0${mark}8`], ['Pattern', 'diamond'],
      ['Pattern angle, degrees', `29${mark}5`], ['Tilt of the knurl\'s axis, degrees', '0'],
      ['Unit of the work', 'mm'], ['Work diameter', `12${mark}34`], ['Tolerance', `0${mark}02`],
      ['Growth allowance', `0${mark}05`], ['Decimals', '4']];
    const marks = { 'de-DE': ',', 'en-US': '.' };
    for (const [from, to] of [['de-DE', 'en-US'], ['en-US', 'de-DE']]) {
      const contexts = await Promise.all([from, to, to]
        .map((locale) => (locale === 'de-DE' ? commaContext() : browser.newContext({ locale }))));
      try {
        const [sharer, reader, typist] = await Promise.all(contexts.map((context) => open(context)));
        await set(sharer, typed(marks[from]));
        const link = await sharer.getAttribute('#ShareLink', 'href');
        expect(link.includes('value=0.8&') && link.includes('nominal=12.34&') && link.includes('growth=0.05&')
          && link.includes('decimals=4'), `${from}: the link's numbers with a point, every input in it: ${link}`);
        await reader.goto(`${server.url}${link}`);
        await reader.reload();
        await reader.waitForSelector('html[data-panel]', { state: 'attached' });
        await set(typist, typed(marks[to]));
        expectEqual(await answer(reader), await answer(typist), `made under ${from}, opened under ${to}`);
      } finally {
        await Promise.all(contexts.map((context) => context.close()));
      }
    }
    // A link made before the links named their separator: its texts as the
    // sharer typed them.
    const german = await commaContext();
    try {
      const page = await open(german, '#form=pitch&value=0%2C8&unit=mm&nominal=12%2C5');
      expectEqual([await field(page, 'Circular pitch').inputValue(), (await answer(page)).setup],
        ['0,8', '0,8 mm pitch, straight, on 12,5 mm'], 'an older link');
    } finally {
      await german.close();
    }
  });

await check('switching the unit carries the work\'s lengths by the exact inch, and back as typed; the decimals follow '
  + 'the unit unless picked', async (context) => {
  const page = await open(context);
  const boxes = () => Promise.all(['Work diameter', 'Tolerance', 'Growth allowance', 'Decimals']
    .map((label) => field(page, label).inputValue()));
  await set(page, [['Wheel given by', 'dp'], ['Diametral pitch', '96'], ['Unit of the work', 'mm'],
    ['Work diameter', '12.7'], ['Tolerance', '0.05'], ['Growth allowance', '0.0508']]);
  const inMillimetres = await answer(page);
  await set(page, [['Unit of the work', 'in']]);
  // Carried with a decimal more than the unit's 4, so that the verdict's
  // share stays.
  expectEqual(await boxes(), ['0.5000', '0.0020', '0.0020', '4'], 'in inches, 4 decimals');
  const inInches = await answer(page);
  expectEqual([inInches.verdict, inInches.share, inInches.rows.map((row) => row[1])],
    [inMillimetres.verdict, inMillimetres.share, inMillimetres.rows.map((row) => row[1])], 'the same verdict and crests');
  await set(page, [['Unit of the work', 'mm']]);
  expectEqual(await boxes(), ['12.7', '0.05', '0.0508', '3'], 'back to mm: the texts as typed');
  // A fraction of an inch; a share stays a share; the user's decimals win.
  await set(page, [['Unit of the work', 'in'], ['Work diameter', '1-1/4'], ['Tolerance', '4 %'], ['Growth allowance', ''],
    ['Decimals', '2'], ['Unit of the work', 'mm']]);
  expectEqual(await boxes(), ['31.75', '4 %', '', '2'], '1-1/4 in in mm');
  await set(page, [['Work diameter', 'x'], ['Unit of the work', 'in']]);
  expectEqual((await boxes())[0], 'x', 'a text that does not read stays as it is');
});

await check('switching how the wheel is given shows the same wheel in the new marking, never its number as another',
  async (context) => {
    const page = await open(context);
    await set(page, [['Wheel given by', 'pitch'], ['Circular pitch', '0.8'], ['Unit of the work', 'mm'],
      ['Work diameter', '12']]);
    const asPitch = await answer(page);
    await set(page, [['Wheel given by', 'dp']]);
    const asDp = await answer(page);
    expectEqual([await field(page, 'Diametral pitch').inputValue(), asDp.setup, asDp.verdict,
      asDp.rows.map((row) => row[1])], ['99.7456', '99.7456 DP, straight, on 12 mm', asPitch.verdict,
      asPitch.rows.map((row) => row[1])], 'the 0.8 mm wheel in DP, on the same crests; no "0.8 DP"');
    await set(page, [['Wheel given by', 'pitch']]);
    expectEqual(await field(page, 'Circular pitch').inputValue(), '0.8', 'back before a change: as typed');
    await set(page, [['Wheel given by', 'dp'], ['Diametral pitch', '96'], ['Wheel given by', 'pitch']]);
    expectEqual([await field(page, 'Circular pitch').inputValue(), (await answer(page)).setup],
      ['0.8312', '0.8312 mm pitch, straight, on 12 mm'], 'a DP typed, then switched: the 96 DP wheel as a pitch');
    // No pitch gives a wheel's diameter and teeth: an empty box, no verdict.
    await set(page, [['Wheel given by', 'teeth']]);
    const none = await answer(page);
    expectEqual([await field(page, 'Wheel diameter').inputValue(), none.verdict],
      ['', 'The verdict waits for a wheel diameter that reads.'], 'no diameter from a pitch');
    expect(none.status.startsWith('Wheel diameter'), `the message names the box: ${none.status}`);
    // Passed through on the way to another form, the empty box loses nothing.
    await set(page, [['Wheel given by', 'tpi']]);
    expectEqual(await field(page, 'Teeth per inch').inputValue(), '30.5577', 'the 96 DP wheel in TPI');
    await set(page, [['Wheel given by', 'dp']]);
    expectEqual(await field(page, 'Diametral pitch').inputValue(), '96', 'and back as typed');
  });

// The visible cells of the planner's table: its header and rows.
const tableShown = (page) => page.evaluate(() => [...document.querySelectorAll('#PlanTable tr')]
  .map((row) => [...row.cells].filter((cell) => cell.checkVisibility()).map((cell) => cell.firstChild?.textContent ?? '')));

await check('rows over a range, paged, as many as the core allows; a column with nothing in it not shown', async (context) => {
  const page = await open(context);
  await set(page, [['Wheel given by', 'pitch'], ['Circular pitch', '1'], ['Unit of the work', 'mm'], ['Decimals', '3']]);
  expectEqual((await tableShown(page))[0], ['Crests', 'Tracking diameter', 'Difference, work − tracking',
    '% of the pitch', 'Verdict'], 'round the work diameter, no growth: no blank column');
  await field(page, 'From one diameter to another').check();
  await set(page, [['From diameter', '10'], ['To diameter', '11']]);
  expectEqual(await tableShown(page), [['Crests', 'Tracking diameter'], ['32', '10.186'], ['33', '10.504'],
    ['34', '10.823']], 'the trade\'s worked answer, every 1/π mm');
  await set(page, [['Growth allowance', '0.1']]);
  expectEqual((await tableShown(page))[1], ['32', '10.186', '10.086', '0.100'], 'with a growth, the blank and growth columns');
  await set(page, [['Growth allowance', ''], ['From diameter', '1'], ['To diameter', '100']]);
  const pages = [];
  for (const button of ['Next 100 rows', 'Next 100 rows', 'Next 100 rows', 'Previous 100 rows']) {
    const rows = (await tableShown(page)).slice(1);
    pages.push([await page.textContent('#RangePlace'), rows.length, rows[0][0]]);
    await page.getByRole('button', { name: button }).click();
  }
  expectEqual(pages, [['Rows 1 to 100 of 311.', 100, '4'], ['Rows 101 to 200 of 311.', 100, '104'],
    ['Rows 201 to 300 of 311.', 100, '204'], ['Rows 301 to 311 of 311.', 11, '304']], 'paged');
  const [download] = await Promise.all([page.waitForEvent('download'),
    page.getByRole('button', { name: 'Download CSV' }).click()]);
  expectEqual(readFileSync(await download.path(), 'utf8').split('\r\n').length, 313, 'the CSV holds every row');
  await set(page, [['To diameter', '1e6']]);
  expectEqual([await page.textContent('#PlanStatus'), (await tableShown(page)).length],
    ['The range holds more than 100000 tracking diameters; give a shorter one.', 1], 'past the core\'s limit');
  await field(page, 'Round the work diameter').check();
  expectEqual([(await tableShown(page)).length, await page.isVisible('#RangePages')], [7, false], 'round the work again');
});

await check('on a phone: the verdict in view, the tables\' first column in view sideways, hostile texts within the '
  + 'screen, one sign for differences, "1 crest"', async (context) => {
  const page = await open(context);
  await page.setViewportSize({ width: 360, height: 740 });
  await set(page, [...dp96, ['Work diameter', '0.495'], ['Name', '96 DP']]);
  await page.getByRole('button', { name: 'Save this wheel' }).click();
  const inView = () => page.evaluate(() => {
    const r = document.getElementById('Verdict').getBoundingClientRect();
    return r.top >= 0 && r.bottom <= innerHeight;
  });
  expectEqual(await inView(), true, 'the verdict on opening');
  await page.screenshot({ path: `${out}/screenshots/phone-360-top.png` });
  await page.locator('#PlanTable').scrollIntoViewIfNeeded();
  expectEqual(await inView(), true, 'the verdict beside the table');
  // The planner's table on the screen, its verdicts too, with no scrolling
  // sideways; the ranking scrolled sideways to its end keeps its first
  // column in place.
  const planTable = await page.evaluate(() => {
    const region = document.getElementById('PlanTable').closest('.scroll');
    const verdicts = [...document.querySelectorAll('#PlanTable tr > :last-child')].map((cell) => cell.getBoundingClientRect());
    return [region.scrollWidth <= region.clientWidth, verdicts.every((r) => r.left >= 0 && r.right <= innerWidth),
      region.nextElementSibling.hidden];
  });
  expectEqual(planTable, [true, true, true], 'the rows and their verdicts within the screen, no hint to scroll');
  const firstColumn = await page.evaluate(() => {
    const region = document.getElementById('Ranking').closest('.scroll');
    region.scrollLeft = region.scrollWidth;
    const head = document.getElementById('Ranking').tBodies[0].rows[0].cells[0].getBoundingClientRect();
    return [region.scrollLeft > 0, Math.abs(head.left - region.getBoundingClientRect().left) <= 1];
  });
  expectEqual(firstColumn, [true, true], 'the ranking scrolled sideways, the first column kept');
  await page.screenshot({ path: `${out}/screenshots/phone-360-table.png` });
  // One sign for differences: the planner's table and the ranking agree.
  const differences = await page.evaluate(() => [
    [...document.querySelectorAll('#PlanTable tbody tr')].find((row) => row.cells[0].firstChild.textContent === '48')
      .cells[2].textContent,
    document.querySelector('#Ranking tbody tr').cells[3].textContent]);
  expectEqual(differences, ['-0.005', '-0.005'], 'the work less the tracking diameter in both');
  // Hostile texts: 5000 characters in boxes, a name of 3000.
  await set(page, [['Work diameter', '9'.repeat(5000)], ['Tolerance', 'x'.repeat(5000)], ['Name', 'W'.repeat(3000)]]);
  await page.getByRole('button', { name: 'Save this wheel' }).click();
  await page.screenshot({ path: `${out}/screenshots/phone-360-hostile-work.png`, fullPage: true });
  expectEqual(await page.evaluate(() => document.documentElement.scrollWidth), 360, 'a long work diameter and name');
  await set(page, [['Tolerance', '8 %'], ['Wheel given by', 'pitch'], ['Circular pitch', `0.8${'0'.repeat(5000)}`],
    ['Work diameter', '12']]);
  await page.screenshot({ path: `${out}/screenshots/phone-360-hostile.png`, fullPage: true });
  expectEqual(await page.evaluate(() => document.documentElement.scrollWidth), 360, 'a long pitch');
  // The scale names one crest as one.
  await set(page, [...dp96, ['Work diameter', '0.015']]);
  expectEqual(await page.evaluate(() => [...document.querySelectorAll('#Scale text')].map((text) => text.textContent)
    .filter((text) => text.includes('crest'))), ['1 crest', '2 crests'], 'the scale\'s counts');
});

await check('a message at its box, on a phone and a desktop: the box marked, the message beside it and in view, '
  + 'the verdict bar filled; the table within its box', async (context) => {
  const page = await open(context);
  for (const width of [360, 1280]) {
    await page.setViewportSize({ width, height: 740 });
    await set(page, [['Unit of the work', 'mm'], ['Work diameter', '12']]);
    await field(page, 'Work diameter').fill('1,5');
    const shown = await page.evaluate(() => {
      const box = document.getElementById('PlanNominal');
      const message = document.getElementById(box.getAttribute('aria-describedby').split(' ')[0]);
      const bar = document.getElementById('Verdict').getBoundingClientRect();
      const at = message.getBoundingClientRect();
      const boxAt = box.getBoundingClientRect();
      return {
        invalid: box.getAttribute('aria-invalid'),
        described: box.getAttribute('aria-describedby'),
        message: message.textContent,
        inView: at.top >= bar.bottom - 1 && at.bottom <= innerHeight,
        beside: at.top >= boxAt.bottom - 1 && at.top - boxAt.bottom < 24,
        bar: [document.getElementById('Verdict').checkVisibility(), document.getElementById('VerdictWord').textContent,
          bar.top >= 0],
      };
    });
    expectEqual(shown, { invalid: 'true', described: 'PlanNominalProblem NominalHint',
      message: 'Work diameter: "1,5" is not a number; the decimal separator here is \'.\'', inView: true, beside: true,
      bar: [true, 'The verdict waits for a work diameter that reads.', true] }, `${width} px`);
    await page.screenshot({ path: `${out}/screenshots/message-${width}.png` });
    await set(page, [['Work diameter', '12'], ['Growth allowance', '0.002']]);
    const table = await page.evaluate(() => {
      const region = document.querySelector('#TablePart .scroll');
      const part = document.getElementById('TablePart').getBoundingClientRect();
      const drawn = document.getElementById('PlanTable').getBoundingClientRect();
      return [region.scrollWidth <= region.clientWidth, drawn.right <= part.right + 0.5,
        region.nextElementSibling.hidden, document.getElementById('PlanNominal').hasAttribute('aria-invalid')];
    });
    expectEqual(table, [true, true, true, false], `${width} px: the table within its box, no hint to scroll`);
    await set(page, [['Growth allowance', '']]);
  }
});

await check('keyboard alone: the tabs, then the panel\'s boxes, its answer, my wheels, an unmarked wheel', async (context) => {
  const page = await open(context);
  await page.focus('#WindowTab');
  const order = [];
  for (let k = 0; k < 23; ++k) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.closest('[role=region]')
      ?.getAttribute('aria-labelledby')));
  }
  expectEqual(order, ['Language', 'WheelForm', 'WheelValue', 'Pattern', 'Tilt', 'Unit', 'PlanNominal', 'Tolerance', 'Growth',
    'Decimals', 'RowsNear', 'TableTitle', 'MoreRows', 'DownloadCsv', 'Print', 'ShareLink', 'WheelName', 'MyWheels', 'SaveWheel',
    'ImportWheels', 'RankingTitle', 'MeasuredDiameter', 'CountedTeeth'],
  'tab order from the tab of the classic window (no wheel saved: the buttons for one are off)');
});

await check('narrow and large: 320 px, a table that scrolls visibly, text at 200 % without overlaps', async (context) => {
  const page = await open(context);
  await page.setViewportSize({ width: 320, height: 700 });
  await set(page, [...dp96, ['Work diameter', '1/2'], ['Growth allowance', '0.002'], ['Decimals', '6']]);
  const fits = await page.evaluate(() => {
    const rows = document.querySelector('#TablePart .scroll');
    const region = document.querySelector('#MyWheelsPart .scroll');
    const hint = region.nextElementSibling;
    return [document.documentElement.scrollWidth, rows.scrollWidth <= rows.clientWidth,
      region.scrollWidth > region.clientWidth, getComputedStyle(region).overflowX, region.tabIndex,
      hint.getClientRects().length > 0 && hint.textContent];
  });
  expectEqual(fits, [320, true, true, 'auto', 0, 'Scroll the table sideways for all its columns.'],
    'the page fits, the rows\' table too; the ranking scrolls in a focusable region, and says so');
  // Every piece of text and every control apart from the others, at twice
  // the text size.
  const apart = () => overlaps(page,
    '#Planning :is(label, input:not(.file), select, button, h2, h3, p, li, dt, dd, figcaption, th, td, a)');
  for (const width of [320, 1280]) {
    await page.setViewportSize({ width, height: 900 });
    await page.evaluate(() => { document.documentElement.style.fontSize = '200%'; });
    expectEqual(await apart(), [], `${width} px at 200 %`);
    expect(await page.evaluate(() => document.documentElement.scrollWidth) <= width, `${width} px at 200 %: sideways`);
    await page.evaluate(() => { document.documentElement.style.fontSize = ''; });
  }
});

await check('screenshots and the accessibility audit, light and dark, phone and desktop', async (context) => {
  const page = await open(context);
  await set(page, [['Wheel given by', 'pitch'], ['Circular pitch', '0.8'], ['Unit of the work', 'mm'],
    ['Work diameter', '12'], ['Name', '15x4 RAA 0.8']]);
  await page.getByRole('button', { name: 'Save this wheel' }).click();
  await set(page, [['Wheel given by', 'dp'], ['Diametral pitch', '96'], ['Pattern', 'diamond'], ['Name', '96 DP diamond']]);
  await page.getByRole('button', { name: 'Save this wheel' }).click();
  await set(page, [['Measured wheel diameter', '15'], ['Counted teeth', '59'], ['Wheel given by', 'pitch'],
    ['Circular pitch', '0.8'], ['Pattern', 'straight']]);
  for (const scheme of ['light', 'dark']) {
    await page.emulateMedia({ colorScheme: scheme });
    expectEqual(await audit(page), [], scheme);
    for (const width of [360, 1280]) {
      await page.setViewportSize({ width, height: 900 });
      // From the top: a full-page capture of a page scrolled down draws the
      // sticky verdict bar where it was stuck, over whatever lay there.
      await page.evaluate(() => scrollTo(0, 0));
      expect(await page.evaluate(() => document.getElementById('Verdict').getBoundingClientRect().bottom
        <= document.querySelector('#PanelInputs fieldset').getBoundingClientRect().top), `${width} px: the bar clear of the boxes`);
      await page.screenshot({ path: `${out}/screenshots/panel-${width}-${scheme}.png`, fullPage: true });
    }
  }
  await set(page, [['Circular pitch', 'x']]);
  expectEqual(await audit(page), [], 'with the panel\'s message');
}, { bypassCSP: true });

await check('a German reader: the page and its answer in German, the same numbers as in English, nothing cut off '
  + 'at 360 px and 1280 px', async () => {
  // The same inputs, by the boxes' ids, under either language's separator.
  const typed = (mark) => [['WheelForm', 'dp'], ['WheelValue', '96'], ['Pattern', 'diamond'], ['Unit', 'mm'],
    ['PlanNominal', '12'], ['Growth', `0${mark}05`], ['MeasuredDiameter', '15'], ['CountedTeeth', '59']];
  const contexts = await Promise.all(['en-US', 'de-DE'].map((locale) => browser.newContext({ locale })));
  try {
    const [english, german] = await Promise.all(contexts.map((context) => open(context)));
    for (const [page, mark] of [[english, '.'], [german, ',']]) {
      for (const [id, value] of typed(mark)) {
        const box = page.locator(`#${id}`);
        if (await box.evaluate((element) => element.tagName === 'SELECT')) await box.selectOption(value);
        else await box.fill(value);
      }
    }
    const numbers = (text) => (text.match(/\d+(?:[.,]\d+)*/g) ?? []).map((number) => number.replace(',', '.'));
    const [inEnglish, inGerman] = await Promise.all([english, german].map(answer));
    expectEqual(inGerman.rows.map((row) => row.map(numbers)), inEnglish.rows.map((row) => row.map(numbers)), 'the rows');
    expectEqual([numbers(inGerman.share), numbers(inGerman.setup)], [numbers(inEnglish.share), numbers(inEnglish.setup)],
      'the share and the setup\'s numbers');
    expect(inGerman.verdict !== inEnglish.verdict && /Teilung|Muster|sauber|brauchbar/.test(inGerman.verdict + inGerman.summary),
      `the verdict in German: ${inGerman.verdict}`);
    expectEqual(await german.evaluate(() => [document.documentElement.lang, document.querySelector('#PlanningTitle .what').textContent,
      document.getElementById('Label1').textContent]), ['de', 'Geht die Teilung auf?', 'Diameter of Knurl Wheel'],
    'the page\'s own texts in German, the classic window\'s in English');
    const apart = () => overlaps(german,
      '#Planning :is(label, input:not(.file), select, button, h2, h3, p, li, dt, dd, figcaption, th, td, a)');
    for (const width of [360, 1280]) {
      await german.setViewportSize({ width, height: 900 });
      // At the top, where the verdict bar (which stays in view on a phone)
      // covers nothing.
      await german.evaluate(() => window.scrollTo(0, 0));
      await german.waitForTimeout(50);
      expectEqual(await apart(), [], `${width} px: every text and control apart`);
      const cut = await german.evaluate(() => [...document.querySelectorAll('#Planning :is(label, button, legend, h2, h3, th, option)')]
        .filter((element) => element.getClientRects().length > 0 && element.tagName !== 'OPTION'
          && element.scrollWidth > element.clientWidth + 1 && getComputedStyle(element).overflowX !== 'auto')
        .map((element) => element.textContent));
      expectEqual(cut, [], `${width} px: no text wider than its box`);
      for (const [page, language] of [[german, 'German'], [english, 'English']]) {
        await page.setViewportSize({ width, height: 900 });
        expectEqual(await brokenWords(page), [], `${language} at ${width} px: no word broken over two lines`);
        expectEqual(await cutChoices(page), [], `${language} at ${width} px: every choice of a list as wide as its box at most`);
      }
      expect(await german.evaluate(() => document.documentElement.scrollWidth) <= width, `${width} px: sideways`);
      await german.screenshot({ path: `${out}/screenshots/german-${width}.png`, fullPage: true });
    }
  } finally {
    await Promise.all(contexts.map((context) => context.close()));
  }
});

await check('works offline once visited, saved wheels and all', async (context) => {
  const host = await serve();
  try {
    const page = await open(context, '', host.url);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
      }
    });
    await set(page, [...dp96, ['Work diameter', '1/2'], ['Name', '96 DP']]);
    await page.getByRole('button', { name: 'Save this wheel' }).click();
    await host.stop();
    await page.reload();
    await page.waitForSelector('html[data-panel]', { state: 'attached' });
    const offline = await answer(page);
    expectEqual([offline.setup, offline.verdict], ['96 DP, straight, on 1/2 in', 'precise'], 'the panel offline');
    // The ranking follows the answer a frame later.
    await page.waitForFunction(() => document.querySelector('#Ranking tbody th') !== null);
    expectEqual(await page.evaluate(() => document.querySelector('#Ranking tbody th').textContent), '96 DP',
      'the saved wheels offline');
  } finally {
    await host.stop();
  }
});

await check('a language\'s own files kept by the service worker for its reader only: German offline, English never '
  + 'fetching them', async () => {
  const host = await serve();
  const contexts = await Promise.all(['en-US', 'de-DE'].map((locale) => browser.newContext({ locale })));
  try {
    const [english, german] = await Promise.all(contexts.map((context) => open(context, '', host.url)));
    const controlled = (page) => page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
      }
    });
    await Promise.all([english, german].map(controlled));
    const kept = (page) => page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).map((request) => new URL(request.url).pathname.split('/').pop()).filter((name) => /\.(mo|json)$/.test(name));
    });
    // The German page fetched its files before the worker controlled it: a
    // reload fetches them through it.
    await german.reload();
    await german.waitForSelector('html[data-panel]', { state: 'attached' });
    expectEqual(await kept(english), [], 'English: no language file kept');
    expectEqual((await kept(german)).sort(), ['de.json', 'de.mo'], 'German: its files kept as they arrived');
    await host.stop();
    await german.reload();
    await german.waitForSelector('html[data-panel]', { state: 'attached' });
    const offline = await answer(german);
    expect(/Teilung|Muster|sauber|brauchbar/.test(offline.verdict + offline.summary), `German offline: ${offline.verdict}`);
  } finally {
    await host.stop();
    await Promise.all(contexts.map((context) => context.close()));
  }
});

await browser.close();
await server.stop();
if (failures.length > 0) {
  console.log(`FAILED: ${failures.join('; ')}`);
  process.exit(1);
}
console.log('the panel passed every check');
