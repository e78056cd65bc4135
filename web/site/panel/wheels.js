// The machinist's own wheels, kept in this browser's localStorage only:
// saved under a name, picked again, renamed, deleted, exported to and
// imported from a JSON file (which the core reads and writes:
// doc/wheel-file.md, and merges into the list it keeps). A wheel is the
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
