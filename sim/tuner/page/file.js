// The file: saving it, and the check's findings on it, beside the fields and in the file box.

import { $, FIELDS, KEYS, escape, same, state } from './state.js';
import { savedFile } from './engine.js';
import { keepEdits } from './kept.js';
import { showError } from './figures.js';

// The worker edits the opened file (or makes the shipped one) for the values
// as they are when Save is pressed, whatever figures are still being worked out.
export async function save() {
  const A = state.sets.A;
  const values = A.values;
  let answer;
  try {
    answer = await savedFile(values, A.opened ? A.opened.bytes.slice(0) : null);
  } catch (error) {
    return showError(`cannot save: ${error.message}`);
  }
  const text = answer.file;
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);  // one character per byte of the file
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = 'Torporline.ini';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  A.saved = { text, values, check: answer.check };
  A.savedValues = values;
  keepEdits();
  const changed = answer.changes.length;
  showFileBox(`Saved as Torporline.ini in your downloads folder${A.opened ? `, ${changed === 1 ? '1 value' :
    `${changed} values`} changed and every other line of your file as it was` : ''}: copy it into the game folder, ` +
    'beside RDR2.exe, in place of the one there. It takes effect the next time the game starts.');
}

// The key a finding is about: its own field, else the known key a misspelt
// one stands for, else the first of the sixteen its words name.
const KEY_PATTERNS = KEYS.map((key) => [key, new RegExp(`(^|[^A-Z_])${key}([^A-Z_]|$)`)]);
function keyOfFinding(finding) {
  if (finding.key && FIELDS[finding.key]) return finding.key;
  if (finding.suggestion && FIELDS[finding.suggestion]) return finding.suggestion;
  let best = null, bestAt = Infinity;
  for (const [key, pattern] of KEY_PATTERNS) {
    const match = pattern.exec(finding.message || '');
    if (match && match.index < bestAt) { best = key; bestAt = match.index; }
  }
  return best;
}

function findingHtml(finding) {
  const note = finding.severity === 'note';
  const where = finding.line ? `line ${finding.line}: ` : '';
  const help = finding.fix ? `<br><span class="fix">help: ${escape(finding.fix)}</span>` : '';
  return `<p class="finding${note ? ' note' : ''}" data-kind="${escape(finding.kind || '')}">${escape(where + finding.message)}${help}</p>`;
}

// The check shown, and the file it is of: the file last saved, while its
// values stand; else the opened file's, while its values stand; else the
// file a save would write.
function shownCheck() {
  const A = state.sets.A;
  if (A.saved && same(A.values, A.saved.values)) return { check: A.saved.check, of: 'Torporline.ini as saved' };
  if (A.opened && same(A.values, A.opened.values)) return { check: A.opened.check, of: `${A.opened.name} as opened` };
  if (A.result && same(A.result.settings, A.values)) return { check: A.result.check, of: null };
  return null;
}

const FINDINGS_SHOWN = 5;  // beside a field, and in the file box: the rest is "and N more"

// Findings as paragraphs from `from` on: the first few, the rest behind a
// button that shows a page more at each press.
const FINDINGS_MORE = 200;
function findingsHtml(findings, where, from = 0, count = FINDINGS_SHOWN) {
  const shown = findings.slice(from, from + count).map(findingHtml).join('');
  const rest = findings.length - from - count;
  return rest > 0 ? `${shown}<p class="more-findings"><button type="button" data-more="${where}" data-from="${from + count}">` +
    `and ${rest.toLocaleString('en')} more</button></p>` : shown;
}

// The findings laid out once for each check shown, not at every draw of the figures.
const fileBox = { check: null, message: null, of: null, byKey: {}, general: [] };

export function showFileBox(message) {
  if (message !== undefined) fileBox.message = message;
  const shown = shownCheck();
  const check = shown ? shown.check : null;
  const of = shown ? shown.of : null;
  if (check === fileBox.check && of === fileBox.of && fileBox.drawnMessage === fileBox.message) return;
  if (check !== fileBox.check) {
    fileBox.byKey = {};
    fileBox.general = [];
    for (const finding of check && Array.isArray(check.findings) ? check.findings : []) {
      const key = keyOfFinding(finding);
      if (key) (fileBox.byKey[key] = fileBox.byKey[key] || []).push(finding);
      else fileBox.general.push(finding);
    }
    for (const key of KEYS) $(`findings-${key}`).innerHTML = findingsHtml(fileBox.byKey[key] || [], key);
  }
  fileBox.check = check;
  fileBox.of = of;
  fileBox.drawnMessage = fileBox.message;
  const lines = [];
  if (of) {
    const count = check.findings ? check.findings.length : 0;
    lines.push(`<p><b>${escape(of)}</b>: ${count === 0 ? 'the check finds nothing in it.' :
      `the check has ${count.toLocaleString('en')} ${count === 1 ? 'finding' : 'findings'} on it, shown beside the ` +
      'settings they concern.'}</p>`);
  } else if (state.sets.A.opened) {
    lines.push(`<p>Saving changes only the values you changed in your file: its comments, order and line ends stay.</p>`);
  }
  lines.push(findingsHtml(fileBox.general, ''));
  if (fileBox.message) lines.push(`<p>${escape(fileBox.message)}</p>`);
  $('file-box').innerHTML = lines.join('');
}

// "and N more": the next findings of that place, at the player's asking.
document.addEventListener('click', (event) => {
  const where = event.target.dataset && event.target.dataset.more;
  if (where === undefined) return;
  const findings = where ? fileBox.byKey[where] || [] : fileBox.general;
  event.target.parentElement.outerHTML = findingsHtml(findings, where, Number(event.target.dataset.from), FINDINGS_MORE);
});
