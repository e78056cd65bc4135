// The machinist's own wheels, kept in this browser's localStorage only:
// saved under a name, picked again, renamed, deleted, exported to and
// imported from a JSON file. A wheel is the panel's texts as typed (form,
// pattern, marking, teeth, pattern angle, tilt) and the work's unit it was
// saved under; the core reads them whenever they are used.

const storageKey = 'orbisk-wheels';
const fileFormat = 'orbisk-wheels';
const forms = new Set(['pitch', 'tpi', 'dp', 'teeth']);
const patterns = new Set(['straight', 'diagonal', 'diamond']);
const units = new Set(['in', 'mm']);
const textFields = ['name', 'value', 'teeth', 'angle', 'tilt'];

// Why a file could not be imported, in words for the panel's message.
export class ImportRefused extends Error {}

// A wheel as stored, or null for anything that is not one.
function wheelFrom(item) {
  if (item === null || typeof item !== 'object' || Array.isArray(item)) return null;
  if (!forms.has(item.form) || !patterns.has(item.pattern) || !units.has(item.unit)) return null;
  const wheel = { form: item.form, pattern: item.pattern, unit: item.unit };
  for (const field of textFields) {
    const text = item[field] ?? '';
    if (typeof text !== 'string' || text.length > 200) return null;
    wheel[field] = text;
  }
  return wheel.name.trim() ? wheel : null;
}

export function loadWheels() {
  try {
    const stored = JSON.parse(localStorage.getItem(storageKey) || '[]');
    return Array.isArray(stored) ? stored.map(wheelFrom).filter(Boolean) : [];
  } catch {
    return [];
  }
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

export function exportText(wheels) {
  return `${JSON.stringify({ format: fileFormat, version: 1, wheels }, null, 2)}\n`;
}

// The wheels of an exported file; throws ImportRefused, saying why, for a
// file that is not such a list (the list in use is then left as it is).
export function parseExport(text) {
  let data;
  try {
    data = JSON.parse(text);
  } catch {
    throw new ImportRefused('This file is not a list of wheels: it is not JSON.');
  }
  const items = Array.isArray(data) ? data : data?.wheels;
  if (!Array.isArray(items) || (!Array.isArray(data) && data.format !== fileFormat)) {
    throw new ImportRefused('This file is not a list of wheels exported by this page.');
  }
  const wheels = items.map(wheelFrom);
  const broken = wheels.indexOf(null);
  if (broken >= 0) {
    throw new ImportRefused(`This file is not a list of wheels: its wheel number ${broken + 1} is incomplete or unknown.`);
  }
  return wheels;
}

// The list with the imported wheels added: one identical to a kept wheel
// is left out, one that only shares a kept wheel's name is added under
// that name with " (imported)".
export function merged(wheels, imported) {
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  const result = [...wheels];
  for (const wheel of imported) {
    if (result.some((kept) => same(kept, wheel))) continue;
    const named = result.some((kept) => kept.name === wheel.name) ? { ...wheel, name: `${wheel.name} (imported)` } : wheel;
    result.push(named);
  }
  return result;
}
