// Figures for the page, measured rather than tested:
//   - the site's size, raw and compressed with gzip at its best level,
//     against the budget of 150 KB (150 000 bytes) compressed, for a reader
//     of each language;
//   - from navigation to the planner's first answer (the page's start-up
//     goal; the window's filled outputs beside it) in headless Chromium,
//     beside a bare page (one box and a module script that does nothing)
//     loaded the same way in the same run: each round loads the bare page and the site in
//     fresh browser profiles (nothing cached), in turns (the bare page first
//     in every other round, so that neither always follows the other), and
//     the site again from its service worker; the figures are the medians
//     over the rounds, the ratios the medians of the site over the bare
//     page's, with the middle half's range for how much the machine's load
//     spread them; beside them, for a look, the medians of the first paint
//     (first contentful paint), and where a start's time goes: the page
//     parsed, the planner answered (from the answers the page keeps, where
//     it holds them), the core started (its program, the site's
//     orbisk.wasm, compiled meanwhile; from then on it answers keystrokes);
//   - one recalculation in WebAssembly (under node, the same engine as
//     Chromium's) beside this machine's build, in the same run, alternating;
//   - the saved wheels at the scale of a tool crib: importing 1000 and 10000
//     distinct wheels into an empty list, then one keystroke with them kept,
//     in the work diameter (which ranks every wheel again) and in the
//     wheel's boxes, and what share of that keystroke the core's calls for
//     the ranking take (from Chromium's sampling profiler).
// Usage: node measure.mjs WEB_BUILD [NATIVE_RECALC_SPEED]
//        node measure.mjs WEB_BUILD wheels   (the saved wheels only)
//        node measure.mjs WEB_BUILD startup  (the size and start-up only)
// ORBISK_MEASURE_ROUNDS sets the number of rounds (41 unless set); one more
// round runs first to warm the browser up and is not counted.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { cribWheels, launch, out, serve, wheelFile } from './browser.mjs';

const wheelsOnly = process.argv[3] === 'wheels';
const startupOnly = process.argv[3] === 'startup';
const nativeSpeed = wheelsOnly || startupOnly ? undefined : process.argv[3];
const budget = 150000;
const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.round(q * (sorted.length - 1))];
};
const median = (values) => quantile(values, 0.5);

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}
// The site's files, raw and compressed, against the budget: what a reader
// of each language loads (a language's own files, LANG.mo, LANG.json and
// manifest.LANG.webmanifest, only for its reader).
const languageFile = /^(?:manifest\.)?([a-z]{2,3}(?:_[A-Z]{2})?)\.(?:mo|json|webmanifest)$/;
function siteSize() {
  const sizes = [];
  for (const file of files(`${out}/site`).sort()) {
    const bytes = readFileSync(file);
    const gz = gzipSync(bytes, { level: 9 }).length;
    const name = relative(`${out}/site`, file);
    sizes.push({ language: languageFile.exec(name)?.[1] ?? '', raw: bytes.length, gz });
    console.log(`  ${name.padEnd(28)} ${String(bytes.length).padStart(7)} raw ${String(gz).padStart(7)} gzip`);
  }
  const languages = ['', ...new Set(sizes.map(({ language }) => language).filter(Boolean))];
  for (const language of languages) {
    const read = sizes.filter((size) => size.language === '' || size.language === language);
    const raw = read.reduce((sum, size) => sum + size.raw, 0);
    const zipped = read.reduce((sum, size) => sum + size.gz, 0);
    console.log(`site for a reader of ${language || 'English'}: ${raw} bytes raw, ${zipped} bytes gzip: ` +
      `${(zipped / 1000).toFixed(1)} KB of the ${budget / 1000} KB budget (${(100 * zipped / budget).toFixed(0)} %)` +
      `${zipped > budget ? ': OVER BUDGET' : ''}`);
  }
}

async function startUp() {
  // The yardstick: what any page with a module script costs here.
  const bare = `${out}/bare-page`;
  mkdirSync(bare, { recursive: true });
  writeFileSync(`${bare}/index.html`, '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Bare</title>' +
    '<script type="module" src="ready.js"></script></head><body><input value="19.05"></body></html>\n');
  writeFileSync(`${bare}/ready.js`, "performance.mark('orbisk-outputs-filled');\n" +
    "performance.mark('orbisk-planner-answered');\ndocument.documentElement.dataset.panel = '';\n");

  const server = await serve();
  const bareServer = await serve(bare);
  const browser = await launch();
  const rounds = Number(process.env.ORBISK_MEASURE_ROUNDS) || 41;
  const paints = [];
  // The kind of load ('bare', 'cold', 'warm') and the window's outputs filled, for a look.
  const outputs = [];
  // For the site's loads: [kind, the page parsed, the core started].
  const steps = [];
  // Waits for the page's answer without running the test driver's own
  // script in the page before it: waiting for a selector would load that
  // script into the page once the page has loaded, on the thread where the
  // page may still be starting, which no visitor's browser does. Only a
  // small observer of the page's marks runs there, asked for again until
  // the new page (not the one before it, nor the blank one) holds it.
  const answeredIn = async (session, before) => {
    const expression = `performance.timeOrigin === ${before} || location.protocol !== 'http:' ? 'again'
      : new Promise((done) => {
        const answered = () => document.documentElement.hasAttribute('data-panel');
        if (answered()) return done('answered');
        new MutationObserver((_, observer) => {
          if (!answered()) return;
          observer.disconnect();
          done('answered');
        }).observe(document.documentElement, { attributes: true });
      })`;
    for (;;) {
      const { result } = await session.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true })
        .catch(() => ({ result: {} }));
      if (result.value === 'answered') break;
      await new Promise((done) => setTimeout(done, 5));
    }
  };
  const load = async (page, url) => {
    const before = url ? 0 : await page.evaluate(() => performance.timeOrigin);
    const session = await page.context().newCDPSession(page);
    await (url ? page.goto(url, { waitUntil: 'commit' }) : page.reload({ waitUntil: 'commit' }));
    await answeredIn(session, before);
    await session.detach();
    // The first paint comes after the answer where the page waits for its
    // scripts to show itself.
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    const [answered, filled, painted] = await page.evaluate(() => ['orbisk-planner-answered', 'orbisk-outputs-filled',
      'first-contentful-paint'].map((name) => performance.getEntriesByName(name)[0].startTime));
    const kind = url === bareServer.url ? 'bare' : url ? 'cold' : 'warm';
    paints.push([kind, painted]);
    outputs.push([kind, filled]);
    if (kind !== 'bare') {
      steps.push([kind, ...await page.evaluate(() => [performance.getEntriesByType('navigation')[0].domInteractive,
        performance.getEntriesByName('orbisk-core-started')[0].startTime])]);
    }
    return answered;
  };
  const loadBare = async () => {
    const context = await browser.newContext();
    const time = await load(await context.newPage(), bareServer.url);
    await context.close();
    return time;
  };
  // The site cold, then again once its service worker holds it.
  const loadSite = async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const cold = await load(page, server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const warm = await load(page);
    await context.close();
    return [cold, warm];
  };
  const cold = [], warm = [], yardstick = [];
  const started = Date.now();
  for (let k = -1; k < rounds; ++k) {
    if (k === 0) {
      paints.length = 0;
      outputs.length = 0;
      steps.length = 0;
    }
    let bareTime, siteTimes;
    if (k % 2 === 0) {
      bareTime = await loadBare();
      siteTimes = await loadSite();
    } else {
      siteTimes = await loadSite();
      bareTime = await loadBare();
    }
    if (k < 0) continue;
    yardstick.push(bareTime);
    cold.push(siteTimes[0]);
    warm.push(siteTimes[1]);
  }
  await browser.close();
  await server.stop();
  await bareServer.stop();
  const spread = (values) => `${quantile(values, 0.25).toFixed(0)}-${quantile(values, 0.75).toFixed(0)}`;
  const figure = (values) => `${median(values).toFixed(1).padStart(6)} ms (middle half ${spread(values)})`;
  const bareMedian = median(yardstick);
  const ratio = (values, goal) => {
    const value = median(values) / bareMedian;
    return `${value.toFixed(2)} times the bare page (goal at most ${goal})${value > goal ? ': MISSED' : ''}`;
  };
  console.log(`navigation to the planner's first answer, medians of ${rounds} rounds in ${((Date.now() - started) / 1000).toFixed(0)} s ` +
    `(load average ${loadavg().map((v) => v.toFixed(2)).join(' ')}):`);
  console.log(`  bare page               ${figure(yardstick)}`);
  console.log(`  cold, from the server   ${figure(cold)}: ${ratio(cold, 1.5)}`);
  console.log(`  from the service worker ${figure(warm)}: ${ratio(warm, 1.2)}`);
  const painted = (kind, list = paints) => median(list.filter(([what]) => what === kind).map(([, time]) => time)).toFixed(1);
  console.log(`  first paint: bare page ${painted('bare')} ms, cold ${painted('cold')} ms, ` +
    `from the service worker ${painted('warm')} ms`);
  console.log(`  the window's outputs filled: cold ${painted('cold', outputs)} ms, ` +
    `from the service worker ${painted('warm', outputs)} ms`);
  for (const kind of ['cold', 'warm']) {
    const step = (k) => median(steps.filter(([what]) => what === kind).map((entry) => entry[k])).toFixed(1);
    console.log(`  ${kind === 'cold' ? 'cold' : 'from the service worker'}: the page parsed ${step(1)} ms, ` +
      `the core started ${step(2)} ms, the planner answered ` +
      `${median(kind === 'cold' ? cold : warm).toFixed(1)} ms`);
  }
}

function recalculation() {
  const run = (command, args) => {
    const result = spawnSync(command, args, { encoding: 'utf8' });
    if (result.status !== 0) throw new Error(`${command}: ${result.stderr}`);
    return parseFloat(result.stdout);
  };
  const wasm = [], native = [];
  for (let k = 0; k < 7; ++k) {
    native.push(run(nativeSpeed, ['200000']));
    wasm.push(run(process.execPath, [`${out}/wasm/recalc-speed.js`, '200000']));
  }
  console.log(`one recalculation, median of 7 runs: ${median(wasm).toFixed(0)} ns in WebAssembly, ` +
    `${median(native).toFixed(0)} ns native: ${(median(wasm) / median(native)).toFixed(2)} times (goal at most 3)`);
}

// ---- The saved wheels at the scale of a tool crib.

// In the page: a promise of the time from `start` until the ranking of the
// wheels is shown (where the page ranks a long list in slices, it marks the
// table busy until the last one) and laid out.
function rankedSince(start) {
  return new Promise((done) => {
    const table = document.getElementById('Ranking');
    const made = () => {
      void document.body.offsetHeight;
      done(performance.now() - start);
    };
    if (table.getAttribute('aria-busy') !== 'true') {
      made();
      return;
    }
    new MutationObserver((_, observer) => {
      if (table.getAttribute('aria-busy') === 'true') return;
      observer.disconnect();
      made();
    }).observe(table, { attributes: true, attributeFilter: ['aria-busy'] });
  });
}

// From the file input's change to the list's message, the page laid out,
// and to the ranking shown.
async function timeImport(page, buffer) {
  await page.evaluate(`window.rankedSince = ${rankedSince}`);
  const timed = page.evaluate(() => new Promise((done) => {
    let start = 0;
    document.addEventListener('change', () => { start = performance.now(); }, { capture: true, once: true });
    new MutationObserver((_, observer) => {
      observer.disconnect();
      void document.body.offsetHeight;
      const listed = performance.now() - start;
      window.rankedSince(start).then((ranked) => done([listed, ranked]));
    }).observe(document.getElementById('WheelsStatus'), { childList: true, characterData: true, subtree: true });
  }));
  await page.setInputFiles('#ImportWheels', { name: 'crib.json', mimeType: 'application/json', buffer });
  return timed;
}

// One keystroke's text in a box: its input event handled and the page laid
// out, plus the style, layout and paint of the frame after it (the wait for
// that frame left out; measured up to a task ahead of any other waiting,
// such as the ranking's next slice); and the time until the ranking is
// shown. The keystroke comes once the page has drawn what the one before
// changed, as a typist's next keystroke does, so that it is not charged with
// painting the ranking of the one before.
async function timeKeystroke(page, id, value) {
  await page.evaluate(`window.rankedSince = ${rankedSince}`);
  await page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => setTimeout(drawn, 0))));
  return page.evaluate(([id, value]) => new Promise((done) => {
    const box = document.getElementById(id);
    box.value = value;
    const start = performance.now();
    box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: value.at(-1) }));
    void document.body.offsetHeight;
    const handled = performance.now() - start;
    const first = globalThis.scheduler?.postTask
      ? (work) => scheduler.postTask(work, { priority: 'user-blocking' }) : (work) => setTimeout(work, 0);
    requestAnimationFrame(() => {
      const frame = performance.now();
      first(() => {
        const answered = handled + performance.now() - frame;
        window.rankedSince(start).then((ranked) => done([answered, Math.max(ranked, answered)]));
      });
    });
  }), [id, value]);
}

// The time of `work` by Chromium's sampling profiler, and the parts of it
// spent in WebAssembly and under the page's function `ask` (the core's
// calls with their texts passed in and out), in milliseconds.
async function profiled(page, work) {
  const session = await page.context().newCDPSession(page);
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 50 });
  await session.send('Profiler.start');
  await work();
  const { profile } = await session.send('Profiler.stop');
  await session.detach();
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const parent = new Map();
  for (const node of profile.nodes) for (const child of node.children ?? []) parent.set(child, node.id);
  const kinds = new Map();
  const kind = (id) => {
    if (kinds.has(id)) return kinds.get(id);
    const { callFrame } = byId.get(id);
    const up = parent.has(id) ? kind(parent.get(id)) : { busy: false, wasm: false, call: false };
    const name = callFrame.functionName;
    const found = {
      busy: up.busy || !['(idle)', '(root)'].includes(name),
      wasm: up.wasm || callFrame.url.startsWith('wasm'),
      call: up.call || name === 'ask',
    };
    kinds.set(id, found);
    return found;
  };
  const total = { busy: 0, wasm: 0, call: 0 };
  profile.samples.forEach((id, k) => {
    const found = kind(id);
    const time = (profile.timeDeltas[k + 1] ?? 0) / 1000;
    for (const key of Object.keys(total)) if (found[key]) total[key] += time;
  });
  return total;
}

async function savedWheels() {
  const server = await serve();
  const browser = await launch();
  const imports = 3, keystrokes = 41;
  console.log(`saved wheels, medians (import: of ${imports} into an empty list; keystroke: of ${keystrokes}), `
    + `load average ${loadavg().map((v) => v.toFixed(2)).join(' ')}:`);
  const ms = (value) => `${value.toFixed(1)} ms`;
  const against = (value, goal) => `${ms(value)} (goal ${goal}${value > goal ? ': MISSED' : ''})`;
  const open = async (context) => {
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('html[data-panel]', { state: 'attached' });
    return page;
  };
  // The yardstick: a keystroke with no wheel saved.
  const context = await browser.newContext();
  const bare = await open(context);
  const none = [];
  for (let k = 0; k < keystrokes; ++k) none.push(await timeKeystroke(bare, 'PlanNominal', ['12.5', '12.6'][k % 2]));
  await context.close();
  console.log(`  no wheel saved: keystroke in the work diameter, answer shown ${ms(median(none.map(([answer]) => answer)))}`);
  for (const count of [1000, 10000]) {
    const buffer = wheelFile(cribWheels(count));
    const imported = [], work = [], wheel = [];
    let shares;
    for (let round = 0; round < imports; ++round) {
      const context = await browser.newContext();
      const page = await open(context);
      imported.push(await timeImport(page, buffer));
      if (round > 0) {
        await context.close();
        continue;
      }
      const values = ['12.5', '12.6'];
      await timeKeystroke(page, 'PlanNominal', '12');
      for (let k = 0; k < keystrokes; ++k) {
        work.push(await timeKeystroke(page, 'PlanNominal', values[k % 2]));
        wheel.push(await timeKeystroke(page, 'WheelValue', ['0.8', '0.9'][k % 2]));
      }
      shares = await profiled(page, async () => {
        for (let k = 0; k < keystrokes; ++k) await timeKeystroke(page, 'PlanNominal', ['12.7', '12.8'][k % 2]);
      });
      await context.close();
    }
    const at = (pairs, k) => median(pairs.map((pair) => pair[k]));
    const per = (value) => ms(value / keystrokes);
    const goals = count === 1000 ? [200, 16] : [1000, 100];
    console.log(`  ${count} wheels:`);
    console.log(`    import: list shown ${against(at(imported, 0), goals[0])}, ranking shown ${ms(at(imported, 1))}`);
    console.log(`    keystroke in the work diameter: answer shown ${against(at(work, 0), goals[1])}, ` +
      `ranking shown ${ms(at(work, 1))}`);
    console.log(`    keystroke in the wheel's boxes: answer shown ${ms(at(wheel, 0))}, ranking shown ${ms(at(wheel, 1))}`);
    console.log(`    profiled keystroke in the work diameter, until the ranking is shown: ${per(shares.busy)} busy, ` +
      `of which ${per(shares.call)} in the core's calls (${per(shares.wasm)} in WebAssembly itself)`);
  }
  await browser.close();
  await server.stop();
}

if (!wheelsOnly) {
  siteSize();
  await startUp();
  if (nativeSpeed) recalculation();
}
if (!startupOnly) await savedWheels();
