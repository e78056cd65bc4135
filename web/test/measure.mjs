// Figures for the page, measured rather than tested:
//   - the site's size, raw and compressed with gzip at its best level,
//     against the budget of 150 KB (150 000 bytes) compressed;
//   - from navigation to filled outputs in headless Chromium, beside a bare
//     page (one box and a module script that does nothing) loaded the same
//     way in the same run: each round loads the bare page and the site in
//     fresh browser profiles (nothing cached), in turns (the bare page first
//     in every other round, so that neither always follows the other), and
//     the site again from its service worker; the figures are the medians
//     over the rounds, the ratios the medians of the site over the bare
//     page's, with the middle half's range for how much the machine's load
//     spread them; beside them, for a look, the medians of the first paint
//     (first contentful paint);
//   - one recalculation in WebAssembly (under node, the same engine as
//     Chromium's) beside this machine's build, in the same run, alternating.
// Usage: node measure.mjs WEB_BUILD NATIVE_RECALC_SPEED
// ORBISK_MEASURE_ROUNDS sets the number of rounds (41 unless set); one more
// round runs first to warm the browser up and is not counted.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, out, serve } from './browser.mjs';

const nativeSpeed = process.argv[3];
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
let raw = 0, zipped = 0;
for (const file of files(`${out}/site`).sort()) {
  const bytes = readFileSync(file);
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  zipped += gz;
  console.log(`  ${relative(`${out}/site`, file).padEnd(28)} ${String(bytes.length).padStart(7)} raw ${String(gz).padStart(7)} gzip`);
}
console.log(`site: ${raw} bytes raw, ${zipped} bytes gzip: ${(zipped / 1000).toFixed(1)} KB of the ` +
  `${budget / 1000} KB budget (${(100 * zipped / budget).toFixed(0)} %)${zipped > budget ? ': OVER BUDGET' : ''}`);

// The yardstick: what any page with a module script costs here.
const bare = `${out}/bare-page`;
mkdirSync(bare, { recursive: true });
writeFileSync(`${bare}/index.html`, '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Bare</title>' +
  '<script type="module" src="ready.js"></script></head><body><input value="19.05"></body></html>\n');
writeFileSync(`${bare}/ready.js`,
  "performance.mark('orbisk-outputs-filled');\ndocument.documentElement.dataset.ready = '';\n");

const server = await serve();
const bareServer = await serve(bare);
const browser = await launch();
const rounds = Number(process.env.ORBISK_MEASURE_ROUNDS) || 41;
const paints = [];
const load = async (page, url) => {
  await (url ? page.goto(url) : page.reload());
  await page.waitForSelector('html[data-ready]', { state: 'attached' });
  // The first paint comes after the outputs where the page waits for its
  // scripts to show itself.
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
  const [filled, painted] = await page.evaluate(() => ['orbisk-outputs-filled', 'first-contentful-paint']
    .map((name) => performance.getEntriesByName(name)[0].startTime));
  paints.push([url === bareServer.url ? 'bare' : url ? 'cold' : 'warm', painted]);
  return filled;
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
  if (k === 0) paints.length = 0;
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
console.log(`navigation to filled outputs, medians of ${rounds} rounds in ${((Date.now() - started) / 1000).toFixed(0)} s ` +
  `(load average ${loadavg().map((v) => v.toFixed(2)).join(' ')}):`);
console.log(`  bare page               ${figure(yardstick)}`);
console.log(`  cold, from the server   ${figure(cold)}: ${ratio(cold, 1.5)}`);
console.log(`  from the service worker ${figure(warm)}: ${ratio(warm, 1.2)}`);
const painted = (kind) => median(paints.filter(([what]) => what === kind).map(([, time]) => time)).toFixed(1);
console.log(`  first paint: bare page ${painted('bare')} ms, cold ${painted('cold')} ms, ` +
  `from the service worker ${painted('warm')} ms`);

if (!nativeSpeed) process.exit(0);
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
