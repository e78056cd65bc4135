// My wheels on the page: the screen's saved wheels laid out (a page of the
// list with the picked one, the list's message with the undo or redo it
// offers, and the ranking on the panel's work), their buttons, the list and
// files made commands, and the list kept in this browser's storage as the
// core hands it over.
import { box } from './context.js';
import { download } from './files.js';
import { fillRows, markOverflow, setHidden, showPlace, verdictContent } from './layout.js';

export const storageKey = 'orbisk-wheels';

// The wheels this browser keeps, as the core handed them over ('' where it
// keeps none).
export function storedWheels() {
  try {
    return localStorage.getItem(storageKey) ?? '';
  } catch {
    return '';
  }
}

// Keeps the wheels' text; false where the browser would not (its storage
// off or full).
export function keepWheels(text) {
  try {
    localStorage.setItem(storageKey, text);
    return true;
  } catch {
    return false;
  }
}

// The longest file an import reads, as the core last said.
let importLimit = 0;

// The list's page: its options made again only where its names changed.
let listShown = '';
function showList(wheels) {
  const key = JSON.stringify(wheels.page);
  const list = box('MyWheels');
  if (key !== listShown) {
    listShown = key;
    const options = document.createDocumentFragment();
    for (const { index, name } of wheels.page) options.append(new Option(name, String(index)));
    list.replaceChildren(options);
  }
  const picked = wheels.picked === undefined ? '' : String(wheels.picked);
  if (list.value !== picked) list.value = picked;
  showPlace('List', wheels.listPlace);
  for (const id of ['UseWheel', 'RenameWheel', 'DeleteWheel', 'ExportWheels']) box(id).disabled = wheels.total === 0;
}

// The list's message, with the buttons it offers, each a command.
let statusShown = '';
function showStatus(wheels, apply) {
  const key = JSON.stringify([wheels.status, wheels.undo, wheels.redo]);
  if (key === statusShown) return;
  statusShown = key;
  const status = box('WheelsStatus');
  status.replaceChildren(wheels.status);
  for (const action of ['undo', 'redo']) {
    if (!wheels[action]) continue;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = wheels[action];
    button.addEventListener('click', () => apply({ action }));
    status.append(' ', button);
  }
}

// The ranking; its growth column (the growth each wheel was grown by) shown
// only where a wheel has one.
function showRanking(wheels) {
  const grown = wheels.ranking.some((entry) => entry.growth);
  const cellsOf = (entry) => [{ text: entry.name, header: true },
    ...entry.reason !== undefined ? [{ text: entry.reason, span: grown ? 6 : 5 }]
      : [...[entry.crests, entry.diameter, entry.difference, ...grown ? [entry.growth] : [], entry.share]
        .map((text) => ({ text })), verdictContent(entry.verdict, entry.verdictName)]];
  const table = box('Ranking');
  fillRows(table.tBodies[0], wheels.emptyRanking
    ? [{ cells: [{ text: wheels.emptyRanking, span: grown ? 7 : 6 }] }]
    : wheels.ranking.map((entry) => ({ cells: cellsOf(entry) })));
  setHidden(table.tHead.rows[0].cells[4], !grown);
  showPlace('Ranking', wheels.rankingPlace);
}

// The ranking asked for (`rank`) once the frame that shows the answer is
// drawn, the table marked busy until then; answers before then rank once.
// With `replacing` (a list just imported) its rows are hidden meanwhile.
let rankDue = false;
function rankSoon(rank, replacing) {
  const table = box('Ranking');
  if (table.getAttribute('aria-busy') !== 'true') table.setAttribute('aria-busy', 'true');
  if (replacing) table.dataset.replacing = '';
  if (rankDue) return;
  rankDue = true;
  requestAnimationFrame(() => setTimeout(() => {
    rankDue = false;
    table.removeAttribute('aria-busy');
    delete table.dataset.replacing;
    rank();
  }, 0));
}

// The screen's saved wheels laid out; a ranking the answer did not make
// asked for (`rank`, none for the ranking's own answer) after it is shown.
// `apply` carries out a command.
export function showWheels(wheels, { apply, rank, replacing = false }) {
  importLimit = wheels.importLimit;
  showList(wheels);
  showStatus(wheels, apply);
  if (wheels.ranked || wheels.emptyRanking || !rank) showRanking(wheels);
  else rankSoon(rank, replacing);
  markOverflow();
}

const picked = () => (box('MyWheels').value === '' ? undefined : Number(box('MyWheels').value));

// The list's buttons, its choices and files as commands to `apply`; an
// import's answer shown with the ranking's rows hidden until it is made
// (`importing`); `exportText` the wheels file's text, as the core writes it.
export function listenWheels(apply, importing, exportText) {
  const use = () => apply({ action: 'use', index: picked() });
  box('SaveWheel').addEventListener('click', () => apply({ action: 'save' }));
  box('UseWheel').addEventListener('click', () => apply({ action: 'use' }));
  box('RenameWheel').addEventListener('click', () => apply({ action: 'rename' }));
  box('DeleteWheel').addEventListener('click', () => apply({ action: 'delete' }));
  box('MyWheels').addEventListener('change', () => {
    if (picked() !== undefined) apply({ action: 'pick', index: picked() });
  });
  // A double click or Enter on a saved wheel uses it, as the Use button does.
  box('MyWheels').addEventListener('dblclick', () => picked() !== undefined && use());
  box('MyWheels').addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || picked() === undefined) return;
    event.preventDefault();
    use();
  });
  box('ListPrevious').addEventListener('click', () => apply({ action: 'previousList' }));
  box('ListNext').addEventListener('click', () => apply({ action: 'nextList' }));
  box('RankingPrevious').addEventListener('click', () => apply({ action: 'previousRanking' }));
  box('RankingNext').addEventListener('click', () => apply({ action: 'nextRanking' }));
  box('ExportWheels').addEventListener('click', () => {
    download('orbisk-wheels.json', 'application/json', exportText());
    apply({ action: 'exported' });
  });
  box('ImportWheels').addEventListener('change', (event) => {
    const [file] = event.target.files;
    if (!file) return;
    // No further than a byte past the core's limit: a larger file is
    // refused by its length, never read whole.
    file.slice(0, importLimit + 1).text().then((text) => importing({ action: 'import', text, file: file.name }))
      .finally(() => { event.target.value = ''; });
  });
  // Another window or tab changed the wheels.
  addEventListener('storage', (event) => {
    if (event.key === storageKey) apply({ action: 'wheelsKept', text: event.newValue ?? '' });
  });
}
