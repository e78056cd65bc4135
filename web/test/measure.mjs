// Figures for the page, measured rather than tested:
//   - the site's size, raw and compressed with gzip at its best level;
//   - from navigation to filled outputs in headless Chromium, the median of
//     20 loads, each in a fresh browser profile (nothing cached) and again
//     with the service worker holding the site;
//   - one recalculation in WebAssembly (under node, the same engine as
//     Chromium's) beside this machine's build, in the same run, alternating.
// Usage: node measure.mjs WEB_BUILD NATIVE_RECALC_SPEED
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, out, serve } from './browser.mjs';

const nativeSpeed = process.argv[3];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}
let raw = 0, zipped = 0;
for (const file of files(`${out}/site`)) {
  const bytes = readFileSync(file);
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  zipped += gz;
  console.log(`  ${relative(`${out}/site`, file).padEnd(28)} ${String(bytes.length).padStart(7)} raw ${String(gz).padStart(7)} gzip`);
}
console.log(`site: ${raw} bytes raw, ${zipped} bytes gzip (${(zipped / 1024).toFixed(1)} KiB; goal at most 150 KB)`);

const server = await serve();
const browser = await launch();
const loads = 20;
const filled = (page) => page.evaluate(() => performance.getEntriesByName('orbisk-outputs-filled')[0].startTime);
const cold = [], warm = [];
for (let k = 0; k < loads; ++k) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('html[data-ready]', { state: 'attached' });
  cold.push(await filled(page));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForSelector('html[data-ready]', { state: 'attached' });
  warm.push(await filled(page));
  await context.close();
}
await browser.close();
await server.stop();
console.log(`navigation to filled outputs, median of ${loads} loads: ${median(cold).toFixed(1)} ms from the server, ` +
  `${median(warm).toFixed(1)} ms from the service worker (goal at most 150 ms)`);

const run = (command, args) => {
  const result = spawnSync(command, args, { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`${command}: ${result.stderr}`);
  return parseFloat(result.stdout);
};
const wasm = [], native = [];
for (let k = 0; k < 7; ++k) {
  native.push(run(nativeSpeed, ['200000']));
  wasm.push(run(process.execPath, [`${out}/wasm/recalc_speed.js`, '200000']));
}
console.log(`one recalculation, median of 7 runs: ${median(wasm).toFixed(0)} ns in WebAssembly, ` +
  `${median(native).toFixed(0)} ns native: ${(median(wasm) / median(native)).toFixed(2)} times (goal at most 3)`);
