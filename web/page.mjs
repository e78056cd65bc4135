// Writes the site's page from web/index.html, with its style sheet and the
// heading's icon written into it, so that the browser paints the page
// without waiting for another file; the page's policy gets the style
// sheet's SHA-256, which lets exactly that style element in and nothing
// else inline (no script at all).
// Usage: node page.mjs SOURCE_ROOT SITE_FOLDER
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const [source, site] = process.argv.slice(2);
let page = readFileSync(`${source}/web/index.html`, 'utf8');

function replaceOnce(what, by) {
  if (page.split(what).length !== 2) throw new Error(`index.html must hold ${what} once`);
  page = page.replace(what, () => by);
}

const style = readFileSync(`${source}/web/style.css`, 'utf8');
if (style.includes('</style')) throw new Error('style.css must not hold "</style"');
const hash = createHash('sha256').update(style).digest('base64');
replaceOnce('<link rel="stylesheet" href="style.css">', `<style>${style}</style>`);
replaceOnce("style-src 'self'", `style-src 'self' 'sha256-${hash}'`);

// The application's icon as drawn for the windows, without its comments;
// its gradients named apart from the page's own ids.
const icon = readFileSync(`${source}/src/app/icons/orbisk.svg`, 'utf8')
  .replace(/<\?xml[^>]*\?>/, '')
  .replace(/<!--[\s\S]*?-->/g, '')
  .replace(/\bid="([^"]+)"/g, 'id="Icon-$1"')
  .replace(/url\(#([^)]+)\)/g, 'url(#Icon-$1)')
  .replace(/\n\s*\n/g, '\n')
  .replace(/<svg ([^>]*)width="64" height="64"/, '<svg $1width="24" height="24" aria-hidden="true" focusable="false"')
  .trim();
if (!icon.includes('width="24"')) throw new Error('the icon is no longer drawn 64 by 64');
replaceOnce('<img src="icons/orbisk.svg" alt="" width="24" height="24">', icon);

writeFileSync(`${site}/index.html`, page);
