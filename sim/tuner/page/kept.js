// Nothing lost: set A kept in the browser's storage (its values, its label,
// the undo history and the opened file's own bytes), so that a reload or a
// closed tab brings it back and Save still edits the player's file; and its
// values in the page's address after "#" (only those that differ from the
// defaults), so that a bookmark or a shared link opens them on any copy of
// the page, wherever it lies. Leaving the page with edits not saved to a
// file asks first.
//
// An address is a share only when it came from outside: a reload's is the
// page's own (the last values, written as the page is left, may not reach
// the address a reload uses, but they are in the store), and so is the
// address the page wrote last, kept beside the values (a bookmark). A share opened over kept edits shows its values
// and keeps the edits one press away.

import { FIELDS, INT32_MAX, INT32_MIN, KEYS, same, state } from './state.js';
import { showFileBox } from './file.js';
import { evaluate, openBytes } from './engine.js';
import { showValues } from './fields.js';
import { commit, showHistory } from './history.js';
import { loadA, refreshCompareWithA } from './sets.js';

const STORE_KEY = 'torporline-tuner:set-a';
const LABEL_LONGEST = 120;    // characters of a kept label: a file's name, "Gentle, edited"
const HISTORY_KEPT = 100;     // undo steps kept across a reload
const SHARED_LABEL = 'From the link';

// The address's text for a set of values: KEY=VALUE pairs joined by "&".
export function addressOf(values) {
  return KEYS.filter((key) => values[key] !== state.defaults[key])
    .map((key) => `${key}=${typeof values[key] === 'boolean' ? Number(values[key]) : values[key]}`).join('&');
}

// The values an address names, over the defaults; null when it names none.
// Anything else in it (another key, a value that is not a whole number that
// fits) is left out, as a settings file's would be by the check. A whole
// link pasted after another's "#" counts from its own "#".
function valuesOfAddress(text) {
  let hash;
  try {
    hash = decodeURIComponent(String(text));
  } catch {
    hash = String(text);
  }
  hash = hash.slice(hash.lastIndexOf('#') + 1);
  const values = Object.assign({}, state.defaults);
  let named = 0;
  for (const pair of hash.split('&')) {
    const [key, value] = pair.split('=');
    if (!Object.hasOwn(FIELDS, key) || !/^-?\d+$/.test(value || '')) continue;
    const number = Number(value);
    if (number < INT32_MIN || number > INT32_MAX) continue;
    values[key] = typeof state.defaults[key] === 'boolean' ? number !== 0 : number;
    named += 1;
  }
  return named ? values : null;
}

// A kept set of values, if it has every key with a value the page itself
// would take: a switch as true or false, a number whole and within the
// plug-in's 32 bits (a kept 1e300 is no setting and would block the figures).
export function wellFormed(values) {
  if (!values || typeof values !== 'object' || Array.isArray(values)) return false;
  return KEYS.every((key) => {
    const value = values[key], kind = typeof state.defaults[key];
    if (typeof value !== kind) return false;
    return kind === 'boolean' || (Number.isInteger(value) && value >= INT32_MIN && value <= INT32_MAX);
  });
}

// Only the sixteen keys, in their order: nothing else of a kept object lives on.
const onlyKeys = (values) => Object.fromEntries(KEYS.map((key) => [key, values[key]]));

function boundedLabel(label) {
  // Control characters as spaces: a label is one line of words.
  const text = Array.from(String(label).slice(0, LABEL_LONGEST * 2), (c) => (c < ' ' || c === '\u007f' ? ' ' : c)).join('');
  return text.length > LABEL_LONGEST ? `${text.slice(0, LABEL_LONGEST - 1)}…` : text;
}

// Bytes as a string of one character a byte, which the store keeps as text, and back.
// An opened file's bytes never change, and a kept record is made at every settled
// change: each file's text is made once.
const textOfBuffer = new WeakMap();
function bytesText(buffer) {
  if (!textOfBuffer.has(buffer)) textOfBuffer.set(buffer, bytesTextOf(buffer));
  return textOfBuffer.get(buffer);
}
function bytesTextOf(buffer) {
  const bytes = new Uint8Array(buffer);
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return text;
}
function textBytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xFF;
  return bytes.buffer;
}

// Called at every change of set A's values: kept a moment after the last
// change (a dragged slider writes once, when it rests), and at once when the
// page is left or hidden.
const KEEP_DELAY_MS = 250;
let keepTimer = 0;
let written = null;       // the address the page wrote last: not a share when found again
let shelved = null;       // kept edits a shared link was opened over, as read from the store
let restoring = true;     // nothing is written before what was kept is read
let keptText = null;      // the record as the store holds it: the same again is not written
export function keepEdits() {
  clearTimeout(keepTimer);
  keepTimer = setTimeout(keepNow, KEEP_DELAY_MS);
}
window.addEventListener('pagehide', () => keepNow());
document.addEventListener('visibilitychange', () => { if (document.hidden) keepNow(); });

function record() {
  const A = state.sets.A;
  const from = Math.max(0, state.history.length - HISTORY_KEPT);
  return { label: A.label, values: A.values, base: A.base, saved: A.savedValues || null,
    opened: A.opened ? { name: A.opened.name, bytes: bytesText(A.opened.bytes) } : null,
    fileMissing: A.fileMissing || null, history: state.history.slice(from), at: state.at - from,
    address: written, shelved };
}

function keepNow() {
  clearTimeout(keepTimer);
  const A = state.sets.A;
  if (restoring || !state.defaults || !A.values) return;
  const address = addressOf(A.values);
  written = address ? `#${address}` : '';
  if (location.hash !== written) history.replaceState(null, '', written || location.pathname + location.search);
  const kept = record();
  try {
    // A reload keeps what it found, which it need not write again (with a
    // large file, a write costs more than the page's first figures).
    const text = JSON.stringify(kept);
    if (text !== keptText) localStorage.setItem(STORE_KEY, text);
    keptText = text;
  } catch {
    keptText = null;
    // Too much for the store (a large file): the values without the file's
    // bytes, and the page says Save then writes a fresh file.
    try {
      if (kept.opened) kept.fileMissing = kept.opened.name;
      kept.opened = null;
      if (kept.shelved && kept.shelved.opened) {
        kept.shelved = Object.assign({}, kept.shelved, { opened: null, fileMissing: kept.shelved.opened.name });
      }
      localStorage.setItem(STORE_KEY, JSON.stringify(kept));
    } catch {
      // A browser that keeps nothing for file:// pages: the address still holds the values.
    }
  }
}

// A stored record as the page may use it, or null; `damaged` when there was
// one it could not use as it is.
function checkedRecord(stored) {
  if (!stored || typeof stored !== 'object') return null;
  if (!wellFormed(stored.values) || !wellFormed(stored.base) || typeof stored.label !== 'string') return null;
  const opened = stored.opened && typeof stored.opened === 'object' && typeof stored.opened.name === 'string' &&
    typeof stored.opened.bytes === 'string' && stored.opened.bytes.length <= 1024 * 1024 ? stored.opened : null;
  const history = Array.isArray(stored.history) ? stored.history.filter(wellFormed).map(onlyKeys) : [];
  const at = Number.isInteger(stored.at) && stored.at >= 0 && stored.at < history.length ? stored.at : -1;
  return { label: boundedLabel(stored.label), values: onlyKeys(stored.values), base: onlyKeys(stored.base),
    saved: wellFormed(stored.saved) ? onlyKeys(stored.saved) : null,
    opened: opened ? { name: boundedLabel(opened.name), bytes: opened.bytes } : null,
    fileMissing: typeof stored.fileMissing === 'string' ? boundedLabel(stored.fileMissing) : null,
    history, at, address: typeof stored.address === 'string' ? stored.address : null,
    shelved: stored.shelved && typeof stored.shelved === 'object' ? stored.shelved : null };
}

function readStore() {
  let text = null;
  try {
    text = localStorage.getItem(STORE_KEY);
  } catch {
    return { kept: null, damaged: false };
  }
  if (text === null) return { kept: null, damaged: false };
  keptText = text;
  try {
    const kept = checkedRecord(JSON.parse(text));
    return { kept, damaged: !kept };
  } catch {
    return { kept: null, damaged: true };
  }
}

const DAMAGED = 'The settings kept in this browser could not be read back as settings, so the page starts from the ' +
  'defaults. Open your Torporline.ini to go on from it.';

// Set A as it was kept: its file opened again from its own bytes, its label,
// its values and its undo history.
async function bringBack(kept) {
  let opened = null;
  if (kept.opened) {
    try {
      const bytes = textBytes(kept.opened.bytes);
      const answer = await openBytes(bytes.slice(0));
      opened = { name: kept.opened.name, check: answer.check, values: answer.settings, bytes };
    } catch {
      opened = null;
    }
  }
  loadA(kept.label, kept.base, opened);
  const A = state.sets.A;
  A.fileMissing = opened ? null : kept.fileMissing || (kept.opened ? kept.opened.name : null);
  A.savedValues = kept.saved;
  if (kept.history.length > 0 && kept.at >= 0) {
    state.history = kept.history;
    state.at = kept.at;
  }
  if (!same(A.values, kept.values)) {
    A.values = kept.values;
    showValues();
    evaluate('A');
  }
  commit();
  showHistory();
  refreshCompareWithA();
}

// A shared link's values as set A, over whatever was there: the edits it
// replaces stay one press away, in the file box and in the store.
function openShared(values, over) {
  shelved = over && !same(over.values, values) ? over : null;
  loadA(SHARED_LABEL, values, null);
  showShelved();
}

// The file box offers the way back while the kept edits wait (file.js draws it from state.shelved).
function showShelved() {
  state.shelved = shelved ? boundedLabel(shelved.label) : null;
  showFileBox(shelved ? '' : undefined);
}
document.addEventListener('click', async (event) => {
  if (event.target.id !== 'back-to-kept' || !shelved) return;
  const kept = checkedRecord(shelved);
  shelved = null;
  state.shelved = null;
  if (kept) await bringBack(Object.assign(kept, { shelved: null }));
  showFileBox(kept ? `Back to ${kept.label}.` : DAMAGED);
});

// What the page starts with: the address's values when they came from
// outside, else the kept set, else the defaults (with a word when the kept
// set was damaged).
export async function restore() {
  const { kept, damaged } = readStore();
  const fromAddress = valuesOfAddress(location.hash);
  const navigation = performance.getEntriesByType('navigation')[0];
  const again = !!navigation && (navigation.type === 'reload' || navigation.type === 'back_forward');
  const ours = !!kept && (again || location.hash === kept.address);
  try {
    if (fromAddress && !ours) {
      // The record the link lands over, as it was stored: its shelved set if it was itself a link's.
      const over = kept && kept.label === SHARED_LABEL && kept.shelved ? checkedRecord(kept.shelved) : kept;
      openShared(fromAddress, over ? Object.assign({}, over, { shelved: null }) : null);
      return;
    }
    if (kept) {
      shelved = kept.shelved && checkedRecord(kept.shelved) ? kept.shelved : null;
      await bringBack(kept);
      if (shelved) showShelved();
      return;
    }
    loadA(state.sets.A.label, state.defaults, null);
    if (damaged) showFileBox(DAMAGED);
  } finally {
    restoring = false;
    keepEdits();
  }
}

// A link pasted into the address of the open page: its values opened, the
// edits it replaces kept one press away. The page's own writes are not a change.
window.addEventListener('hashchange', () => {
  if (restoring || !state.defaults || location.hash === written) return;
  const values = valuesOfAddress(location.hash);
  if (!values) return;
  const A = state.sets.A;
  const over = A.label === SHARED_LABEL && shelved ? shelved : Object.assign(record(), { shelved: null });
  openShared(values, over);
});

// Edits not yet in a saved file: none when the values are those opened, chosen or last saved.
function unsavedEdits() {
  const A = state.sets.A;
  return !!A.values && !same(A.values, A.savedValues || A.base);
}

window.addEventListener('beforeunload', (event) => {
  keepNow();
  if (!unsavedEdits()) return;
  event.preventDefault();
  event.returnValue = '';
});

// The share is the values alone, after "#": the sharer's folders stay theirs,
// and the text opens the same values after the address of any copy of the page.
export async function copyLink() {
  keepNow();
  const address = addressOf(state.sets.A.values);
  if (!address) {
    showFileBox('Every setting is at its default: a copy of the page opens these as it is, with nothing to add.');
    return;
  }
  const share = `#${address}`;
  const how = 'the link to these settings on any copy of the page: whoever has the page opens them by adding it ' +
    'to the end of its address, or by pasting it into its address after "#".';
  try {
    await navigator.clipboard.writeText(share);
    showFileBox(`Copied ${share}, ${how}`);
  } catch {
    showFileBox(`Copy this and share it: ${share}, ${how}`);
  }
}
