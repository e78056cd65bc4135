// My wheels, the list: saving the panel's wheel under a name, picking,
// renaming, deleting and using a saved one, exporting the list and
// importing a file (both through the core's reading and writing of the
// file), each change that can be undone offered for undoing in the list's
// message. A page of the list is shown at a time.
import { ask, box } from './context.js';
import { download } from './files.js';
import { labelOf, panelWheel, panelWork, valueOf } from './inputs.js';
import { markOverflow, showPager, turned } from './layout.js';
import { keepList, listKept, rankAfterAnswer, rankSoon, showRanking } from './ranking.js';
import { ImportRefused, checkFileSize, keepable, loadWheels, maxText, maxWheels, storeWheels } from './wheels.js';

const listRows = 100;
let wheels = [];
let listPage = 0;

// The last change of the list that can be undone: the list before it, the
// list it made, the wheel then picked and the words for its undoing.
let undoable = null;

// The ranking of the list on the panel's work, made again where either changed.
export const rankWheels = () => showRanking(wheels, panelWork());
// The same once the panel's new answer is shown (ranking.js).
export const rankWheelsSoon = () => rankAfterAnswer(wheels, panelWork(), rankWheels);

// The list on the page holding the wheel `selected` (an index), picked;
// else on the page it was; with `rankLater` ranked after it is shown.
function showWheels(selected, rankLater = false) {
  const picked = selected !== undefined && selected >= 0 && selected < wheels.length;
  listPage = turned(picked ? Math.trunc(selected / listRows) : listPage, 0, Math.max(wheels.length, 1), listRows);
  showListPage();
  if (picked) box('MyWheels').value = String(selected);
  for (const id of ['UseWheel', 'RenameWheel', 'DeleteWheel']) box(id).disabled = wheels.length === 0;
  box('ExportWheels').disabled = wheels.length === 0;
  if (rankLater) rankSoon(rankWheels);
  else rankWheels();
  markOverflow();
}

function showListPage() {
  const first = listPage * listRows;
  const options = document.createDocumentFragment();
  wheels.slice(first, first + listRows).forEach((wheel, k) => options.append(new Option(wheel.name, String(first + k))));
  box('MyWheels').replaceChildren(options);
  showPager('List', wheels.length, listRows, listPage);
}

function turnListPage(step) {
  listPage = turned(listPage, step, wheels.length, listRows);
  showListPage();
}

// The list's message; with `undo`, an Undo button after it.
function say(message, undo = null) {
  undoable = undo;
  const status = box('WheelsStatus');
  status.replaceChildren(message);
  if (!undo) return;
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = 'Undo';
  button.addEventListener('click', undoLast);
  status.append(' ', button);
}

// Keeps the list `next` (and says `message`) if the browser keeps it;
// `undone`, where given, is the message for undoing this change; with
// `rankLater` (an import) ranked after the list is shown.
function keepWheels(next, selected, message, undone = null, rankLater = false) {
  if (!storeWheels(next)) {
    say('This browser would not keep the wheels (its storage is off or full); the list is unchanged.');
    return;
  }
  const before = wheels;
  const picked = chosen();
  wheels = next;
  showWheels(selected, rankLater);
  say(message, undone && { before, after: next, picked, undone });
}

function undoLast() {
  const undo = undoable;
  if (!undo || wheels !== undo.after) {
    say('The list has changed since; there is nothing to undo.');
    return;
  }
  keepWheels(undo.before, undo.picked, undo.undone);
}

const chosen = () => {
  const index = Number(box('MyWheels').value);
  return box('MyWheels').value !== '' && wheels[index] ? index : -1;
};

// Why a name or a wheel cannot be kept as it is, or '' where it can.
function nameProblem(name) {
  return name.length > maxText ? `A name has at most ${maxText} characters; this one has ${name.length}.` : '';
}
function wheelProblem(wheel) {
  for (const name of ['value', 'teeth', 'angle', 'tilt']) {
    const { length } = wheel[name];
    if (length > maxText) return `A saved wheel's texts have at most ${maxText} characters; ${labelOf(name)} has ${length}.`;
  }
  return keepable(wheel) ? '' : 'This wheel cannot be kept as it is.';
}

function saveWheel() {
  const name = box('WheelName').value.trim();
  const refused = (problem) => {
    say(problem);
    box('WheelName').focus();
  };
  if (!name) return refused('Give the wheel a name first.');
  if (nameProblem(name)) return refused(`${nameProblem(name)} Nothing was saved.`);
  const wheel = { name, ...panelWheel(), unit: valueOf('unit') };
  // A pitch without a unit of its own is in the work's: it keeps that unit.
  if (wheel.form === 'pitch' && !/(mm|in)\s*$/.test(wheel.value)) wheel.value = `${wheel.value.trim()}${wheel.unit}`;
  if (wheelProblem(wheel)) return refused(`${wheelProblem(wheel)} Nothing was saved.`);
  const index = wheels.findIndex((kept) => kept.name === name);
  if (index < 0 && wheels.length >= maxWheels) {
    return refused(`The list holds at most ${maxWheels} wheels; delete one first. Nothing was saved.`);
  }
  const next = [...wheels];
  if (index >= 0) next[index] = wheel;
  else next.push(wheel);
  return index >= 0
    ? keepWheels(next, index, `Saved over "${name}".`, `"${name}" is back as it was.`)
    : keepWheels(next, next.length - 1, `Saved "${name}".`);
}

function renameWheel() {
  const index = chosen();
  const name = box('WheelName').value.trim();
  if (index < 0) return say('Pick a wheel in the list first.');
  if (!name) return say('Type the new name into Name first.');
  if (nameProblem(name)) return say(`${nameProblem(name)} The wheel keeps its name.`);
  if (wheels.some((wheel, k) => k !== index && wheel.name === name)) return say(`A wheel is already named "${name}".`);
  const old = wheels[index].name;
  const next = wheels.map((wheel, k) => (k === index ? { ...wheel, name } : wheel));
  return keepWheels(next, index, `Renamed "${old}" to "${name}".`);
}

function deleteWheel() {
  const index = chosen();
  if (index < 0) return say('Pick a wheel in the list first.');
  const { name } = wheels[index];
  return keepWheels(wheels.filter((_, k) => k !== index), Math.min(index, wheels.length - 2), `Deleted "${name}".`,
    `"${name}" is back.`);
}

async function importWheels(file) {
  try {
    checkFileSize(file);
    const text = await file.text();
    // The core reads the file once and merges it into the list in use,
    // which it then keeps; it hands back the wheels added.
    keepList(wheels);
    const read = ask('ImportWheels', text);
    if (read.outcome !== 'answered') throw new ImportRefused(read.message);
    const next = [...wheels, ...read.added];
    listKept(next);
    keepWheels(next, undefined, `Imported ${read.read} wheels from ${file.name}; the list has ${next.length}.`,
      'The import is undone: the list is as it was.', true);
  } catch (error) {
    if (!(error instanceof ImportRefused)) throw error;
    say(`${error.message} The list is unchanged.`);
  }
}

// Loads the list this browser keeps and answers the list's buttons;
// `use` puts a saved wheel into the panel.
export function startWheels(use) {
  wheels = loadWheels();
  const useChosen = () => {
    if (chosen() < 0) say('Pick a wheel in the list first.');
    else use(wheels[chosen()]);
  };
  box('SaveWheel').addEventListener('click', saveWheel);
  box('MyWheels').addEventListener('change', () => {
    if (chosen() >= 0) box('WheelName').value = wheels[chosen()].name;
  });
  // A double click or Enter on a saved wheel uses it, as the Use button does.
  box('MyWheels').addEventListener('dblclick', () => chosen() >= 0 && use(wheels[chosen()]));
  box('MyWheels').addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || chosen() < 0) return;
    event.preventDefault();
    use(wheels[chosen()]);
  });
  box('UseWheel').addEventListener('click', useChosen);
  box('RenameWheel').addEventListener('click', renameWheel);
  box('DeleteWheel').addEventListener('click', deleteWheel);
  box('ListPrevious').addEventListener('click', () => turnListPage(-1));
  box('ListNext').addEventListener('click', () => turnListPage(1));
  box('ExportWheels').addEventListener('click', () => {
    keepList(wheels);
    download('orbisk-wheels.json', 'application/json', ask('WriteWheelFile').text);
    say(`Exported ${wheels.length} wheels.`);
  });
  box('ImportWheels').addEventListener('change', (event) => {
    const [file] = event.target.files;
    if (file) importWheels(file).finally(() => { event.target.value = ''; });
  });
  addEventListener('storage', (event) => {
    if (event.key !== 'orbisk-wheels') return;
    wheels = loadWheels();
    showWheels();
  });
  showWheels();
}
