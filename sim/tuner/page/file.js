// The file: saving it, and the check's findings on it, beside the fields and in the file box.

function save() {
  const A = state.sets.A;
  if (!A.result || !same(A.result.settings, A.values)) {
    state.pendingSave = true;  // saved as soon as the file for these values is made
    return;
  }
  state.pendingSave = false;
  const text = A.result.file;
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xFF;  // ANSI: the file is plain ASCII
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = 'Torporline.ini';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  A.saved = text;
  showFileBox('Saved as Torporline.ini in your downloads folder: copy it into the game folder, ' +
    'beside RDR2.exe, in place of the one there. It takes effect the next time the game starts.');
}

// ---- findings beside the fields ----

// The key a finding is about: its own field, else the known key a misspelt
// one stands for, else the first of the sixteen its words name.
function keyOfFinding(finding) {
  if (finding.key && FIELDS[finding.key]) return finding.key;
  if (finding.suggestion && FIELDS[finding.suggestion]) return finding.suggestion;
  let best = null, bestAt = Infinity;
  for (const key of KEYS) {
    const match = new RegExp(`(^|[^A-Z_])${key}([^A-Z_]|$)`).exec(finding.message || '');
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

// The check shown: the opened file's, while its values stand; else the file a save would write.
function shownCheck() {
  const A = state.sets.A;
  if (A.opened && same(A.values, A.opened.values)) return { check: A.opened.check, of: A.opened.name };
  if (A.result && same(A.result.settings, A.values)) return { check: A.result.check, of: null };
  return null;
}

let fileBoxMessage = '';
function showFileBox(message) {
  if (message !== undefined) fileBoxMessage = message;
  const shown = shownCheck();
  const general = [];
  for (const key of KEYS) $(`findings-${key}`).innerHTML = '';
  if (shown && shown.check && Array.isArray(shown.check.findings)) {
    const byKey = {};
    for (const finding of shown.check.findings) {
      const key = keyOfFinding(finding);
      if (key) (byKey[key] = byKey[key] || []).push(finding);
      else general.push(finding);
    }
    for (const key of Object.keys(byKey)) $(`findings-${key}`).innerHTML = byKey[key].map(findingHtml).join('');
  }
  const A = state.sets.A;
  const lines = [];
  if (shown && shown.of) {
    const count = shown.check.findings ? shown.check.findings.length : 0;
    lines.push(`<p><b>${escape(shown.of)}</b> as opened: ${count === 0 ? 'the check finds nothing in it.' :
      `the check has ${count} ${count === 1 ? 'finding' : 'findings'} on it, shown beside the settings they concern.`}</p>`);
  } else if (A.opened) {
    lines.push(`<p>Saving writes these values in the shipped file's layout, which the plug-in reads as shown.</p>`);
  }
  lines.push(general.map(findingHtml).join(''));
  if (fileBoxMessage) lines.push(`<p>${escape(fileBoxMessage)}</p>`);
  $('file-box').innerHTML = lines.join('');
}
