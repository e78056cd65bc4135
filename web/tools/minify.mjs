// The page's script written small (Debian's terser): without its comments
// and spaces, its local names shortened, so that the browser reads and
// compiles less before the page's first answers. The names the page's
// script shares with the world (the core's factory OrbiskCore) are kept.
// Usage: node minify.mjs SCRIPT OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const [input, output] = process.argv.slice(2);
const { minify } = createRequire(import.meta.url)('terser');
const { code } = await minify(readFileSync(input, 'utf8'), {
  ecma: 2020, compress: true, mangle: true, format: { comments: false },
});
writeFileSync(output, code);
