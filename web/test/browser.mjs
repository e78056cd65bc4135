// What the page's tests and measurements share: the test driver from npm
// (installed by scripts/web.sh into WEB_BUILD/node), Debian's Chromium, and
// the site served from WEB_BUILD/site on a free loopback port.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { resolve } from 'node:path';

export const out = resolve(process.argv[2] || 'build-web');
const require = createRequire(`${out}/node/package.json`);
export const { chromium } = require('playwright-core');
const axeSource = require('fs').readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// Chromium as root on a machine without network: no sandbox, no GPU, and
// none of the browser's own calls home. Playwright gives it a fresh profile.
export function launch() {
  return chromium.launch({
    executablePath: process.env.ORBISK_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-default-apps'],
  });
}

// Serves the site (or another folder), its files kept by the browser for
// maxAge seconds (none: asked for again each time); resolves to
// { url, stop() }.
export function serve(folder = `${out}/site`, maxAge = 0) {
  const script = fileURLToPath(new URL('../tools/serve.mjs', import.meta.url));
  const server = spawn(process.execPath, [script, folder, '0', String(maxAge)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.stdout.once('data', (data) => {
      const url = /http:\S+/.exec(String(data))?.[0];
      if (!url) fail(new Error(`server said: ${data}`));
      done({
        url,
        stop: () => new Promise((stopped) => {
          if (server.exitCode !== null || server.signalCode !== null) {
            stopped();
            return;
          }
          server.once('exit', () => stopped());
          server.kill();
        }),
      });
    });
  });
}

// Runs named checks, each in a browser context of its own (with the given
// options), printing ok or FAIL with the reason; `failures` keeps the names
// of those that failed. ORBISK_CHECK, where set, runs only the checks whose
// names hold it.
export function checker(browser) {
  const failures = [];
  async function check(name, body, options = {}) {
    if (process.env.ORBISK_CHECK && !name.includes(process.env.ORBISK_CHECK)) return;
    const context = await browser.newContext(options);
    try {
      await body(context);
      console.log(`ok    ${name}`);
    } catch (error) {
      failures.push(name);
      console.log(`FAIL  ${name}: ${error.message}`);
    } finally {
      await context.close();
    }
  }
  return { check, failures };
}

export function expect(condition, what) {
  if (!condition) throw new Error(what);
}

// The accessibility audit's serious and critical findings on the page, as
// "rule: elements" lines (the page's context must bypass its policy).
export async function audit(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => (await window.axe.run()).violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`));
}

// The pairs of shown elements matching `selector` that overlap by more than
// a pixel (an element and one inside it are not a pair).
export function overlaps(page, selector) {
  return page.evaluate((selector) => {
    const pieces = [...document.querySelectorAll(selector)].filter((element) => element.getClientRects().length > 0);
    const found = [];
    for (let i = 0; i < pieces.length; ++i) {
      for (let j = i + 1; j < pieces.length; ++j) {
        const [a, b] = [pieces[i], pieces[j]];
        if (a.contains(b) || b.contains(a)) continue;
        const r = a.getBoundingClientRect(), s = b.getBoundingClientRect();
        if (r.left < s.right - 1 && s.left < r.right - 1 && r.top < s.bottom - 1 && s.top < r.bottom - 1) {
          found.push(`${a.id || a.tagName} / ${b.id || b.tagName}`);
        }
      }
    }
    return found;
  }, selector);
}

export function expectEqual(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}: ${a}, expected ${e}`);
}

// `count` distinct wheels as the page exports them, of every form and
// pattern, named "Crib 00000 pitch" and so on; one in eight given by its
// diameter in inches (which a ranking on a work in millimetres names
// without asking the core).
export function cribWheels(count) {
  const forms = ['pitch', 'tpi', 'dp', 'teeth'];
  const patterns = ['straight', 'diagonal', 'diamond'];
  return Array.from({ length: count }, (_, k) => {
    const form = forms[k % 4];
    const step = k / count;
    const value = { pitch: `${(0.3 + 1.5 * step).toFixed(5)}mm`, tpi: (10 + 60 * step).toFixed(4),
      dp: (32 + 128 * step).toFixed(4), teeth: (10 + 20 * step).toFixed(5) }[form];
    return { name: `Crib ${String(k).padStart(5, '0')} ${form}`, form, pattern: patterns[k % 3], value,
      teeth: form === 'teeth' ? String(30 + (k % 50)) : '', angle: '30', tilt: '0', unit: k % 8 === 3 ? 'in' : 'mm' };
  });
}

// A file of wheels as the page exports it.
export const wheelFile = (wheels) => Buffer.from(`${JSON.stringify({ format: 'orbisk-wheels', version: 1, wheels }, null, 2)}\n`);
