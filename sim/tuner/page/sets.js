// The sets: presets, opened files, the set compared with, and their names.

import { worker } from './boot.js';
import { presets, same, state } from './state.js';
import { evaluate, openBytes } from './engine.js';
import { showValues } from './fields.js';
import { commit } from './history.js';
import { showFileBox } from './file.js';
import { render, showError } from './figures.js';

export function loadA(label, values, opened) {
  const A = state.sets.A;
  A.label = label;
  A.values = values;
  A.base = values;
  A.opened = opened || null;
  A.fileMissing = null;
  A.savedValues = null;
  A.saved = null;
  showValues();
  showFileBox('');
  evaluate('A');
  commit();
  refreshCompareWithA();
}

// What a file is when it is plainly not a settings file, else null: an
// image, an archive, a program or a document by its first bytes, or bytes
// that are not text (a NUL, or many control characters, in a file with no
// UTF-16 byte-order mark).
function notSettingsText(bytes) {
  const starts = (...prefix) => prefix.every((byte, i) => bytes[i] === byte);
  if (starts(0x89, 0x50, 0x4E, 0x47)) return 'a PNG image';
  if (starts(0xFF, 0xD8, 0xFF)) return 'a JPEG image';
  if (starts(0x47, 0x49, 0x46, 0x38)) return 'a GIF image';
  if (starts(0x52, 0x49, 0x46, 0x46)) return 'a WebP image or a sound';
  if (starts(0x25, 0x50, 0x44, 0x46)) return 'a PDF document';
  if (starts(0x50, 0x4B, 0x03, 0x04)) return 'a zip archive';
  if (starts(0x4D, 0x5A)) return 'a program';
  if (starts(0xFF, 0xFE) || starts(0xFE, 0xFF)) return null;  // UTF-16 text, which the plug-in reads
  let control = 0;
  for (let i = 0; i < Math.min(bytes.length, 4096); ++i) {
    const byte = bytes[i];
    if (byte === 0) return 'not text';
    if (byte < 32 && byte !== 9 && byte !== 10 && byte !== 13 && byte !== 12) control += 1;
  }
  return control > Math.min(bytes.length, 4096) / 20 ? 'not text' : null;
}

export async function openFile(file) {
  try {
    const bytes = await file.arrayBuffer();
    if (bytes.byteLength > 1024 * 1024) throw new Error(`${file.name} is larger than 1 MiB: not a settings file`);
    const what = notSettingsText(new Uint8Array(bytes));
    if (what) {
      showFileBox(`${file.name} is not a settings file (${what === 'not text' ? 'it is not text' : `it is ${what}`}): ` +
        'it was not opened, and your settings are as they were.');
      return;
    }
    const answer = await openBytes(bytes.slice(0));  // the bytes go to the worker; Save needs them again
    loadA(file.name, answer.settings, { name: file.name, check: answer.check, values: answer.settings, bytes });
  } catch (error) {
    showError(`cannot open ${file.name}: ${error.message}`);
  }
}

export async function startFromPreset(index) {
  const preset = presets[index];
  const bytes = new TextEncoder().encode(preset.text).buffer;
  const answer = await openBytes(bytes);
  return answer.settings;
}

export const presetValues = [];  // read by the plug-in's reader, once the engine is ready

export function compareChoices() {
  const choices = [{ value: 'none', label: 'nothing' }];
  presets.forEach((preset, i) => choices.push({ value: `preset:${i}`, label: preset.label, title: preset.path }));
  choices.push({ value: 'base', label: 'before my edits', title: 'these settings as they were opened or chosen' });
  choices.push({ value: 'copy', label: 'a copy of my settings now', title: 'a copy of these settings as they are now' });
  return choices;
}

export function setCompare(choice) {
  const A = state.sets.A;
  if (choice === 'none') {
    state.sets.B = null;
    worker.postMessage({ kind: 'forget', set: 'B' });
    render();
    return;
  }
  let label, values;
  if (choice.startsWith('preset:')) {
    const index = Number(choice.slice(7));
    label = presets[index].label;
    values = presetValues[index];
  } else if (choice === 'base') {
    label = `${A.label} before my edits`;
    values = A.base;
  } else {
    label = `${labelOf('A')}, as at ${new Date().toLocaleTimeString('en-GB')}`;
    values = A.values;
  }
  const generation = state.sets.B ? state.sets.B.generation : 0;
  state.sets.B = { label, values, generation, result: null, choice };
  evaluate('B');
}

// B follows A's base when it is "before my edits".
export function refreshCompareWithA() {
  const B = state.sets.B;
  if (B && B.choice === 'base' && !same(B.values, state.sets.A.base)) setCompare('base');
}

export function labelOf(setName) {
  const set = state.sets[setName];
  if (setName === 'A' && set.base && !same(set.values, set.base)) return `${set.label}, edited`;
  return set.label;
}
