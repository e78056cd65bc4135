// Files the panel hands to the user: a download, and the table as CSV.
import { env } from './context.js';

export function download(name, type, content) {
  const url = URL.createObjectURL(new Blob([content], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The table's rows (the plan's) as CSV, its texts as the core wrote
// them; under a decimal comma the fields are parted by ";", as a
// spreadsheet in that language reads them.
export function csv(rows, unit) {
  const between = env.separator() === ',' ? ';' : ',';
  const field = (value) => (value.includes(between) || /["\r\n]/.test(value) ? `"${value.replaceAll('"', '""')}"` : value);
  const header = ['Crests', `Tracking diameter (${unit})`, `Difference: work - tracking (${unit})`, `Blank diameter (${unit})`,
    'Share of the pitch (%)', 'Verdict'];
  const cells = rows.map((row) => [row.crests, row.diameter, row.difference, row.blank, row.share ?? '', row.verdict ?? '']);
  return [header, ...cells].map((row) => row.map(field).join(between)).join('\r\n') + '\r\n';
}
