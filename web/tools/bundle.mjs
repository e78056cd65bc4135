// Writes the planner's modules (web/site/panel/) as part of the page's one
// script, so that the planner's first answer waits for no further file:
// each module becomes a function of its own that answers with its exports,
// run once, after the modules it imports, whose exports it takes by name.
// The names of the first module (panel.js) end up as names of the script.
// The modules keep to what this reads: imports of names from './NAME.js'
// and exports of functions, classes and constants by `export` before them.
// Usage: node bundle.mjs PANEL_FOLDER ENTRY >SCRIPT_PART
import { readFileSync } from 'node:fs';

const [folder, entry] = process.argv.slice(2);
const importPattern = /^import\s*\{([^}]*)\}\s*from\s*'\.\/([\w-]+)\.js';[ \t]*\n/gm;
const exportPattern = /^export (?=(?:async )?(?:function|class|const|let)\b)/gm;
const namePattern = /^export (?:async )?(?:function\*?|class|const|let)\s+([\w$]+)/gm;
const variable = (module) => `module_${module.replace(/\W/g, '_')}`;

const modules = new Map();  // name: { body, imports, exports }, in the order they may run
function add(name, from = []) {
  if (modules.has(name)) return;
  if (from.includes(name)) throw new Error(`${[...from, name].join(' -> ')}: the modules import each other`);
  let source = readFileSync(`${folder}/${name}.js`, 'utf8');
  if (/\bimport\s*\(|\bimport\.meta\b|^export\s+(?:default|\{|\*)/m.test(source)) {
    throw new Error(`${name}.js: only named imports and exports of declarations are written into the page`);
  }
  const imports = [...source.matchAll(importPattern)].map(([, names, module]) => ({
    module, names: names.split(',').map((part) => part.trim()).filter(Boolean)
      .map((part) => part.replace(/^([\w$]+)\s+as\s+([\w$]+)$/, '$1: $2')),
  }));
  for (const { module } of imports) add(module, [...from, name]);
  const exports = [...source.matchAll(namePattern)].map(([, exported]) => exported);
  source = source.replace(importPattern, '').replace(exportPattern, '');
  if (/^\s*(?:import|export)\b/m.test(source)) throw new Error(`${name}.js: an import or export this does not read`);
  modules.set(name, { source, imports, exports });
}
add(entry);

const parts = [];
for (const [name, { source, imports, exports }] of modules) {
  const taken = imports.map(({ module, names }) => `const { ${names.join(', ')} } = ${variable(module)};\n`).join('');
  parts.push(`// ${name}.js\nconst ${variable(name)} = (() => {\n${taken}${source}return { ${exports.join(', ')} };\n})();\n`);
}
const { exports } = modules.get(entry);
parts.push(`const { ${exports.join(', ')} } = ${variable(entry)};\n`);
process.stdout.write(parts.join(''));
