// The start: the presets read by the engine, then every control wired. This
// is the page's entry: the build bundles it and every module it imports into
// the page's one script, boot.js first.

import { worker, workerSaidEarly } from './boot.js';
import { $, escape, presets, same, state } from './state.js';
import { evaluate } from './engine.js';
import { buildFields, isTyped, showValues } from './fields.js';
import { commit, stepHistory } from './history.js';
import { compareChoices, loadA, openFile, presetValues, refreshCompareWithA, setCompare, startFromPreset } from './sets.js';
import { save, showFileBox } from './file.js';
import { copyLink, restore } from './kept.js';
import { render } from './figures.js';
import * as Charts from './charts.js';

export async function start() {
  // All asked at once: the worker reads them one after another with no round trip between.
  presetValues.push(...await Promise.all(presets.map((preset, i) => startFromPreset(i))));
  state.defaults = presetValues[0];
  const presetSelect = $('preset');
  presetSelect.innerHTML = '<option value="">a preset…</option>' +
    presets.map((preset, i) => `<option value="${i}" title="${escape(preset.path)}">${escape(preset.label)}</option>`).join('');
  $('compare').innerHTML = compareChoices().map((c) =>
    `<option value="${c.value}" title="${escape(c.title || c.label)}">${escape(c.label)}</option>`).join('');
  await restore();
}

buildFields();
$('open').addEventListener('click', () => $('file-input').click());
$('file-input').addEventListener('change', (event) => {
  if (event.target.files.length > 0) openFile(event.target.files[0]);
  event.target.value = '';
});
$('save').addEventListener('click', save);
$('undo').addEventListener('click', () => stepHistory(-1));
$('redo').addEventListener('click', () => stepHistory(1));
$('reset').addEventListener('click', () => {
  if (!state.defaults) return;
  if (same(state.sets.A.values, state.defaults)) {
    showFileBox('Every setting is at its default already.');
    return;
  }
  state.sets.A.values = state.defaults;
  showValues();
  evaluate('A');
  commit();
  refreshCompareWithA();
});
$('whole-session').addEventListener('click', (event) => {
  state.wholeSession = !state.wholeSession;
  event.target.setAttribute('aria-pressed', String(state.wholeSession));
  event.target.textContent = state.wholeSession ? 'Show where the figures change' : 'Show the whole session';
  render();
});
$('copy-link').addEventListener('click', copyLink);
Charts.watch($('charts'));
$('preset').addEventListener('change', (event) => {
  if (event.target.value === '') return;
  const index = Number(event.target.value);
  event.target.value = '';
  usePreset(index);
});
// A preset in place of the player's own file asks first: Save would no
// longer edit their file but write the preset's.
export function usePreset(index) {
  const A = state.sets.A;
  if (A.opened && !window.confirm(`Start from ${presets[index].label} in place of your ${A.opened.name}? ` +
    `Save would then write a fresh file with the ${presets[index].label} settings, not edit yours.`)) return;
  loadA(presets[index].label, presetValues[index], null);
}
$('compare').addEventListener('change', (event) => setCompare(event.target.value));
$('preset-tiles').addEventListener('click', (event) => {
  const use = event.target.dataset.use, compare = event.target.dataset.compare;
  if (use !== undefined) usePreset(Number(use));
  if (compare !== undefined) {
    $('compare').value = `preset:${compare}`;
    setCompare(`preset:${compare}`);
  }
});
$('hours').addEventListener('change', (event) => {
  state.hours = Number(event.target.value);
  evaluate('A');
  if (state.sets.B) evaluate('B');
});
document.addEventListener('keydown', (event) => {
  if (!(event.ctrlKey || event.metaKey)) return;
  const key = event.key.toLowerCase();
  const typing = !!event.target.classList && isTyped(event.target);
  if (key === 'o') { event.preventDefault(); $('file-input').click(); }
  else if (key === 's') { event.preventDefault(); save(); }
  else if (key === 'z' && !typing) { event.preventDefault(); stepHistory(event.shiftKey ? 1 : -1); }
  else if (key === 'y' && !typing) { event.preventDefault(); stepHistory(1); }
});
let dragDepth = 0;
document.addEventListener('dragenter', (event) => { event.preventDefault(); dragDepth += 1; $('drop-overlay').hidden = false; });
document.addEventListener('dragleave', () => { dragDepth = Math.max(dragDepth - 1, 0); if (dragDepth === 0) $('drop-overlay').hidden = true; });
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
  event.preventDefault();
  dragDepth = 0;
  $('drop-overlay').hidden = true;
  if (event.dataTransfer.files.length > 0) openFile(event.dataTransfer.files[0]);
});
// What the worker said while the page's scripts were read (its start, at the least).
for (const event of workerSaidEarly.splice(0)) worker.onmessage(event);
