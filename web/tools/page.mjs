// Writes the site's page from web/site/index.html, with its style sheet, the
// heading's icon and its one script written into it, so that the browser
// shows the filled window without waiting for another file. The page's
// policy gets the SHA-256 of the style sheet and of the script, which lets
// exactly that style element and that script element in, and nothing else
// inline.
// Usage: node page.mjs SOURCE_ROOT SITE_FOLDER SCRIPT
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const [source, site, scriptFile] = process.argv.slice(2);
let page = readFileSync(`${source}/web/site/index.html`, 'utf8');

function replaceOnce(what, by) {
  if (page.split(what).length !== 2) throw new Error(`index.html must hold ${what} once`);
  page = page.replace(what, () => by);
}

const style = readFileSync(`${source}/web/site/style.css`, 'utf8');
if (style.includes('</style')) throw new Error('style.css must not hold "</style"');
const styleHash = createHash('sha256').update(style).digest('base64');
replaceOnce('<link rel="stylesheet" href="style.css">', `<style>${style}</style>`);
replaceOnce("style-src 'self'", `style-src 'self' 'sha256-${styleHash}'`);

// The application's icon as drawn for the windows, without its comments;
// its gradients named apart from the page's own ids.
const icon = readFileSync(`${source}/src/qt/icons/orbisk.svg`, 'utf8')
  .replace(/<\?xml[^>]*\?>/, '')
  .replace(/<!--[\s\S]*?-->/g, '')
  .replace(/\bid="([^"]+)"/g, 'id="Icon-$1"')
  .replace(/url\(#([^)]+)\)/g, 'url(#Icon-$1)')
  .replace(/\n\s*\n/g, '\n')
  .replace(/<svg ([^>]*)width="64" height="64"/, '<svg $1width="24" height="24" aria-hidden="true" focusable="false"')
  .trim();
if (!icon.includes('width="24"')) throw new Error('the icon is no longer drawn 64 by 64');
replaceOnce('<img src="icons/orbisk.svg" alt="" width="24" height="24">', icon);

// The script as the page's text: a "</script" would end it early and a
// "<!--" could change how the page reads it.
const script = readFileSync(scriptFile, 'utf8');
if (/<\/script|<!--/i.test(script)) throw new Error(`${scriptFile} must not hold "</script" or "<!--"`);
const scriptHash = createHash('sha256').update(script).digest('base64');
replaceOnce("script-src 'self'", `script-src 'self' 'sha256-${scriptHash}'`);
replaceOnce('<script src="orbisk.js"></script>', `<script>${script}</script>`);

writeFileSync(`${site}/index.html`, page);
