// The machinist's own wheels, kept in this browser's localStorage only:
// saved under a name, picked again, renamed, deleted, exported to and
// imported from a JSON file (which the core reads and writes:
// doc/wheel-file.md), an import merged into the list here. A wheel is the
// panel's texts as typed (form, pattern, marking, teeth, pattern angle,
// tilt) and the work's unit it was saved under; the core reads them
// whenever they are used.
//
// The list's limits, which the panel states: at most maxWheels wheels, each
// text (the name too) at most maxText characters, and a file to import at
// most maxFileBytes long (as large as any list that this browser's storage
// holds, about 5 million characters, exports to; 10000 wheels of common
// names export to about 2 MB). A wheel over them is refused before it is
// saved, a file before it is read, so that what the list keeps is what
// comes back after a reload.

import { ask } from './context.js';

const storageKey = 'orbisk-wheels';
export const maxWheels = 10000;
export const maxText = 200;
export const maxFileBytes = 10 * 1000 * 1000;

// Why a file could not be imported, in words for the panel's message.
export class ImportRefused extends Error {}

// Whether the list keeps this wheel as it is (after a reload too): whether
// the core reads it as a wheel of the file.
export const keepable = (wheel) => ask('ReadWheelFile', JSON.stringify([wheel])).outcome === 'answered';

// The list this browser keeps, as the core reads it; a wheel it does not
// read (the list changed outside the page) left out.
export function loadWheels() {
  let stored;
  try {
    stored = localStorage.getItem(storageKey) || '[]';
  } catch {
    return [];
  }
  const read = ask('ReadWheelFile', stored);
  if (read.outcome === 'answered') return read.wheels;
  let items;
  try {
    items = JSON.parse(stored);
  } catch {
    return [];
  }
  const one = (item) => ask('ReadWheelFile', JSON.stringify([item])).wheels;
  return Array.isArray(items) ? items.flatMap(one) : [];
}

// False when the browser would not keep them (storage off or full).
export function storeWheels(wheels) {
  try {
    localStorage.setItem(storageKey, JSON.stringify(wheels));
    return true;
  } catch {
    return false;
  }
}

// Refuses a file too large to be a list of wheels before it is read.
export function checkFileSize(file) {
  if (file.size > maxFileBytes) {
    throw new ImportRefused(`This file is too large to be a list of wheels: a list holds at most ${maxWheels} wheels `
      + `and its file at most ${maxFileBytes / 1000000} MB.`);
  }
}

// A wheel's texts but its name, as one key.
const setupKey = (wheel) => JSON.stringify([wheel.form, wheel.pattern, wheel.unit, wheel.value, wheel.teeth, wheel.angle,
  wheel.tilt]);

// An imported wheel whose name is taken is added as "NAME (imported)", or
// "NAME (imported 2)" and so on where that is taken too, NAME cut where the
// whole would be longer than a name may be.
const importedName = (name, suffix) => `${name.slice(0, maxText - suffix.length).trimEnd()}${suffix}`;
const importedSuffix = / \(imported(?: \d+)?\)$/;

function freeName(name, names) {
  for (let k = 1; ; ++k) {
    const candidate = importedName(name, ` (imported${k > 1 ? ` ${k}` : ''})`);
    if (!names.has(candidate)) return candidate;
  }
}

// Whether a kept wheel's name is the one a wheel named `name` was kept under.
function keptAs(kept, name) {
  const suffix = importedSuffix.exec(kept)?.[0];
  return kept === name || (suffix !== undefined && kept === importedName(name, suffix));
}

// The list with the imported wheels added, in time that grows with the two
// lists' lengths: one identical to a kept wheel is left out (as is one kept
// under the name an earlier import gave it), one that only shares a kept
// wheel's name is added under a name of its own (see importedName). Throws
// ImportRefused when the list would grow past its limit.
export function merged(wheels, imported) {
  const result = [];
  const names = new Set();
  // The names under which each wheel's texts are kept.
  const kept = new Map();
  const keep = (wheel) => {
    const key = setupKey(wheel);
    if (!kept.has(key)) kept.set(key, []);
    kept.get(key).push(wheel.name);
    names.add(wheel.name);
    result.push(wheel);
  };
  wheels.forEach(keep);
  for (const wheel of imported) {
    if ((kept.get(setupKey(wheel)) ?? []).some((name) => keptAs(name, wheel.name))) continue;
    keep(names.has(wheel.name) ? { ...wheel, name: freeName(wheel.name, names) } : wheel);
  }
  if (result.length > maxWheels) {
    throw new ImportRefused(`With this file the list would hold ${result.length} wheels; it holds at most ${maxWheels}.`);
  }
  return result;
}
