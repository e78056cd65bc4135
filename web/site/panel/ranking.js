// Which of my wheels tracks here: the saved wheels ranked on the panel's
// work by the core (the best first, by the share of the pitch, then by
// name; a wheel the core cannot check last, with its reason), a page of
// rows at a time. The core keeps the list (given again whenever it
// changes) and its ranking on the work last asked for, so a keystroke ranks
// the list once and a page turned writes only its own rows; the ranking is
// asked for again only when the list or the work changes (the panel's own
// wheel does not enter it).
import { ask, box, env } from './context.js';
import { fillRows, markOverflow, showPager, turned, verdictContent } from './layout.js';

const rankingRows = 20;
// The list the core keeps, and the ranking shown: the list and work (as
// its key) it was made for, the page shown, its rows and the wheels ranked.
let kept = null;
let ranking = { wheels: null, key: '', request: null, page: 0, rows: [], total: 0 };

// Gives the core the list to rank.
export function keepList(wheels) {
  if (kept === wheels) return;
  ask('KeepWheels', JSON.stringify(wheels));
  kept = wheels;
}

// The list the core made itself (an import merged into it), which it keeps.
export function listKept(wheels) {
  kept = wheels;
}

// Ranks by `rank` once the frame after this one is drawn, the table marked
// busy until then; requests made before then rank once, by the last `rank`.
// With `replacing` (a list just imported shows at once, its ranking a
// moment later) the rows are hidden meanwhile; else the rows shown stay.
let rankDue = null;
export function rankSoon(rank, replacing = true) {
  const table = box('Ranking');
  table.setAttribute('aria-busy', 'true');
  if (replacing) table.dataset.replacing = '';
  const due = rankDue;
  rankDue = rank;
  if (due) return;
  requestAnimationFrame(() => setTimeout(() => {
    const rankNow = rankDue;
    rankDue = null;
    table.removeAttribute('aria-busy');
    delete table.dataset.replacing;
    rankNow();
  }, 0));
}

const rankingKey = (work) => JSON.stringify({ work, separator: env.separator() });

// The list ranked by `rank` on a new work once the frame that shows the
// panel's answer is drawn: a keystroke shows its answer first, and the
// ranking, which that answer does not change, the frame after; keystrokes
// typed before then rank once. Nothing is asked where the ranking shown is
// for this list and work already (a keystroke in the wheel's boxes).
export function rankAfterAnswer(wheels, work, rank) {
  if (ranking.wheels === wheels && ranking.key === rankingKey(work)) return;
  rankSoon(rank, false);
}

// The page `page` of the ranking, asked of the core.
function askPage(page) {
  const { rows, total } = ask('RankWheels', { ...ranking.request, first: page * rankingRows, count: rankingRows });
  Object.assign(ranking, { page, rows, total });
}

// Ranks the list on the work, unless the ranking shown is for both already.
export function showRanking(wheels, work) {
  keepList(wheels);
  const request = { work, separator: env.separator() };
  const key = rankingKey(work);
  if (ranking.wheels === wheels && ranking.key === key) return;
  ranking = { wheels, key, request, page: 0, rows: [], total: 0 };
  askPage(0);
  showRankingPage();
  markOverflow();
}

function showRankingPage() {
  const { wheels, rows, page, total } = ranking;
  const cellsOf = (entry) => [{ text: wheels[entry.wheel].name, header: true },
    ...entry.reason !== undefined ? [{ text: entry.reason, span: 5 }]
      : [...[entry.crests, entry.diameter, entry.difference, entry.share].map((text) => ({ text })),
        verdictContent(entry.verdict, entry.verdictName)]];
  fillRows(box('Ranking').tBodies[0], total === 0
    ? [{ cells: [{ text: 'No wheel saved yet: name the panel\'s wheel and save it.', span: 6 }] }]
    : rows.map((entry) => ({ cells: cellsOf(entry) })));
  showPager('Ranking', total, rankingRows, page, ', the best first');
}

export function turnRankingPage(step) {
  askPage(turned(ranking.page, step, ranking.total, rankingRows));
  showRankingPage();
  markOverflow();
}
