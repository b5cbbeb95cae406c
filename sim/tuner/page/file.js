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

// A finding's words; its line only where the player has that file (`lines`).
function findingHtml(finding, lines) {
  const note = finding.severity === 'note';
  const where = lines && finding.line ? `line ${finding.line}: ` : '';
  const cause = finding.cause ? `<br><span class="cause">because ${escape(finding.cause)}</span>` : '';
  const help = finding.fix ? `<br><span class="fix">to mend it: ${escape(finding.fix)}</span>` : '';
  return `<p class="finding${note ? ' note' : ''}" data-kind="${escape(finding.kind || '')}">` +
    `${escape(where + finding.message)}${cause}${help}</p>`;
}

// The check shown, and the file it is of: the file last saved, while its
// values stand; else the opened file's, while its values stand; else, with a
// file opened, that file as Save would write it for these values (its own
// line numbers); else the file a save would write, whose lines the player
// never saw, so none are named.
let edited = { values: null, check: null, asked: null };
function shownCheck() {
  const A = state.sets.A;
  if (A.saved && same(A.values, A.saved.values)) return { check: A.saved.check, of: 'Torporline.ini as saved', lines: true };
  if (A.opened && same(A.values, A.opened.values)) {
    return { check: A.opened.check, of: `${A.opened.name} as opened`, lines: true };
  }
  if (A.opened) {
    if (same(edited.values, A.values)) return { check: edited.check, of: `${A.opened.name} with your edits`, lines: true };
    askEditedCheck();
    return edited.check ? { check: edited.check, of: `${A.opened.name} with your edits`, lines: true } : null;
  }
  if (A.result && same(A.result.settings, A.values)) return { check: A.result.check, of: null, lines: false };
  return null;
}

// The opened file as Save would write it for the values, checked a moment
// after they rest, so that a finding names the line of the player's own file.
const EDITED_CHECK_DELAY_MS = 300;
let editedTimer = 0;
function askEditedCheck() {
  const A = state.sets.A;
  if (same(edited.asked, A.values)) return;
  edited.asked = A.values;
  clearTimeout(editedTimer);
  editedTimer = setTimeout(async () => {
    const values = state.sets.A.values, opened = state.sets.A.opened;
    if (!opened || !same(values, edited.asked)) return;
    try {
      const answer = await savedFile(values, opened.bytes.slice(0));
      if (state.sets.A.opened !== opened) return;
      edited = { values, check: answer.check, asked: values };
    } catch {
      edited = { values, check: null, asked: values };
    }
    showFileBox();
  }, EDITED_CHECK_DELAY_MS);
}

// Each finding by the field it concerns; what a finding leaves unread (a key
// under a header lacking its "]") on that key's field, with its cause.
function byField(findings) {
  const byKey = {}, general = [];
  const put = (key, finding) => { if (key) (byKey[key] = byKey[key] || []).push(finding); else general.push(finding); };
  const typedInto = state.lastKey && KEY_PATTERNS.find(([key]) => key === state.lastKey);
  for (const finding of findings) {
    // A finding of two settings that fight (tired not below very tired) on the one just changed.
    const own = keyOfFinding(finding);
    put(typedInto && own !== state.lastKey && typedInto[1].test(finding.message || '') ? state.lastKey : own, finding);
    for (const consequence of Array.isArray(finding.consequences) ? finding.consequences : []) {
      if (!consequence || !FIELDS[consequence.key]) continue;
      put(consequence.key, { kind: consequence.kind, severity: 'problem', line: consequence.line,
        message: consequence.message, cause: `${finding.line ? `of line ${finding.line}: ` : ''}${finding.message}`,
        fix: finding.fix });
    }
  }
  return { byKey, general };
}

const FINDINGS_SHOWN = 5;  // beside a field, and in the file box: the rest is "and N more"

// Findings as paragraphs from `from` on: the first few, the rest behind a
// button that shows a page more at each press.
const FINDINGS_MORE = 200;
function findingsHtml(findings, where, from = 0, count = FINDINGS_SHOWN) {
  const shown = findings.slice(from, from + count).map((finding) => findingHtml(finding, fileBox.lines)).join('');
  const rest = findings.length - from - count;
  return rest > 0 ? `${shown}<p class="more-findings"><button type="button" data-more="${where}" data-from="${from + count}">` +
    `and ${rest.toLocaleString('en')} more</button></p>` : shown;
}

// The findings laid out once for each check shown, not at every draw of the figures.
const fileBox = { check: null, message: null, of: null, lines: false, byKey: {}, general: [] };

export function showFileBox(message) {
  if (message !== undefined) fileBox.message = message;
  const shown = shownCheck();
  const check = shown ? shown.check : null;
  const of = shown ? shown.of : null;
  showShelved();
  if (check === fileBox.check && of === fileBox.of && fileBox.drawnMessage === fileBox.message) return;
  if (check !== fileBox.check) {
    fileBox.lines = !!(shown && shown.lines);
    Object.assign(fileBox, byField(check && Array.isArray(check.findings) ? check.findings : []));
    for (const key of KEYS) $(`findings-${key}`).innerHTML = findingsHtml(fileBox.byKey[key] || [], key);
  }
  fileBox.check = check;
  fileBox.of = of;
  fileBox.drawnMessage = fileBox.message;
  const lines = [];
  if (of) {
    const findings = check.findings || [];
    const problems = findings.filter((f) => f.severity !== 'note').length, notes = findings.length - problems;
    const counted = [problems ? `${problems.toLocaleString('en')} ${problems === 1 ? 'problem' : 'problems'}` : '',
      notes ? `${notes.toLocaleString('en')} ${notes === 1 ? 'note' : 'notes'}` : ''].filter(Boolean).join(' and ');
    lines.push(`<p><b>${escape(of)}</b>: ${findings.length === 0 ? 'the check finds nothing wrong in it.' :
      `the check has ${counted} on it, shown beside the settings they concern.`}</p>`);
  }
  if (state.sets.A.opened) {
    lines.push('<p>Saving changes only the values you changed in your file: its comments, order and line ends stay.</p>');
  } else if (state.sets.A.fileMissing) {
    lines.push(`<p class="finding note">Your file ${escape(state.sets.A.fileMissing)} is not kept in this browser: Save ` +
      'writes a fresh Torporline.ini in the shipped layout, without your comments. Open your file again to keep them.</p>');
  } else {
    lines.push('<p>No file of yours is opened: Save writes a fresh Torporline.ini in the shipped layout. Open yours ' +
      'to keep its comments and order.</p>');
  }
  lines.push(findingsHtml(fileBox.general, ''));
  if (fileBox.message) lines.push(`<p>${escape(fileBox.message)}</p>`);

  $('file-box').innerHTML = lines.join('');
}

// The way back to kept edits a shared link was opened over: a place of its
// own beside the file box, drawn only when it changes, so that a redraw of
// the findings never replaces the button under a press.
function showShelved() {
  const place = $('shelved');
  const drawn = place.dataset.label === undefined ? null : place.dataset.label;
  if (drawn === state.shelved) return;
  if (state.shelved === null) {
    place.hidden = true;
    place.textContent = '';
    delete place.dataset.label;
    return;
  }
  place.innerHTML = `These are the settings of the link. Your own, ${escape(state.shelved)}, are kept: ` +
    `<button type="button" id="back-to-kept">Back to ${escape(state.shelved)}</button>`;
  place.dataset.label = state.shelved;
  place.hidden = false;
}

// "and N more": the next findings of that place, at the player's asking.
document.addEventListener('click', (event) => {
  const where = event.target.dataset && event.target.dataset.more;
  if (where === undefined) return;
  const findings = where ? fileBox.byKey[where] || [] : fileBox.general;
  event.target.parentElement.outerHTML = findingsHtml(findings, where, Number(event.target.dataset.from), FINDINGS_MORE);
});
