// Figures for the page, measured rather than tested:
//   - the site's size, raw and compressed with gzip at its best level;
//   - from navigation to filled outputs in headless Chromium, the median of
//     20 loads, each in a fresh browser profile (nothing cached) and again
//     with the service worker holding the site, beside a bare page (one
//     box and a module script that does nothing) loaded the same way;
//   - one recalculation in WebAssembly (under node, the same engine as
//     Chromium's) beside this machine's build, in the same run, alternating.
// Usage: node measure.mjs WEB_BUILD NATIVE_RECALC_SPEED
import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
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
const loads = 20;
const filled = (page) => page.evaluate(() => performance.getEntriesByName('orbisk-outputs-filled')[0].startTime);
const load = async (page, url) => {
  await (url ? page.goto(url) : page.reload());
  await page.waitForSelector('html[data-ready]', { state: 'attached' });
  return filled(page);
};
const cold = [], warm = [], yardstick = [];
for (let k = 0; k < loads; ++k) {
  const context = await browser.newContext();
  const page = await context.newPage();
  cold.push(await load(page, server.url));
  await page.evaluate(() => navigator.serviceWorker.ready);
  warm.push(await load(page));
  await context.close();
  const bareContext = await browser.newContext();
  yardstick.push(await load(await bareContext.newPage(), bareServer.url));
  await bareContext.close();
}
await browser.close();
await server.stop();
await bareServer.stop();
console.log(`navigation to filled outputs, median of ${loads} loads: ${median(cold).toFixed(1)} ms from the server, ` +
  `${median(warm).toFixed(1)} ms from the service worker; a bare page ${median(yardstick).toFixed(1)} ms ` +
  '(goal at most 150 ms)');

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
console.log(`load average ${(await import('node:os')).loadavg().map((v) => v.toFixed(2)).join(' ')}`);
console.log(`one recalculation, median of 7 runs: ${median(wasm).toFixed(0)} ns in WebAssembly, ` +
  `${median(native).toFixed(0)} ns native: ${(median(wasm) / median(native)).toFixed(2)} times (goal at most 3)`);
