// Nothing lost: set A's values kept in the browser's storage, so that a
// reload or a closed tab brings them back, and in the page's address after
// "#" (only the values that differ from the defaults), so that a bookmark or
// a shared link opens them. Leaving the page with edits not saved to a file
// asks first.

import { FIELDS, INT32_MAX, INT32_MIN, KEYS, same, state } from './state.js';
import { showFileBox } from './file.js';

const STORE_KEY = 'torporline-tuner:set-a';

// The address's text for a set of values: KEY=VALUE pairs joined by "&".
function addressOf(values) {
  return KEYS.filter((key) => values[key] !== state.defaults[key])
    .map((key) => `${key}=${typeof values[key] === 'boolean' ? Number(values[key]) : values[key]}`).join('&');
}

// The values an address names, over the defaults; null when it names none.
// Anything else in it (another key, a value that is not a whole number that
// fits) is left out, as a settings file's would be by the check.
function valuesOfAddress(text) {
  const values = Object.assign({}, state.defaults);
  let named = 0;
  for (const pair of text.replace(/^#/, '').split('&')) {
    const [key, value] = pair.split('=');
    if (!FIELDS[key] || !/^-?\d+$/.test(value || '')) continue;
    const number = Number(value);
    if (number < INT32_MIN || number > INT32_MAX) continue;
    values[key] = typeof state.defaults[key] === 'boolean' ? number !== 0 : number;
    named += 1;
  }
  return named ? values : null;
}

// A stored set of values, if it has every key with a value of the right kind.
function wellFormed(values) {
  return !!values && typeof values === 'object' &&
    KEYS.every((key) => typeof values[key] === typeof state.defaults[key]);
}

// Called at every change of set A's values: kept a moment after the last
// change (a dragged slider writes once, when it rests), and at once when the
// page is left or hidden.
const KEEP_DELAY_MS = 250;
let keepTimer = 0;
export function keepEdits() {
  clearTimeout(keepTimer);
  keepTimer = setTimeout(keepNow, KEEP_DELAY_MS);
}
window.addEventListener('pagehide', () => keepNow());
document.addEventListener('visibilitychange', () => { if (document.hidden) keepNow(); });

function keepNow() {
  clearTimeout(keepTimer);
  const A = state.sets.A;
  if (!state.defaults || !A.values) return;
  const address = addressOf(A.values);
  history.replaceState(null, '', address ? `#${address}` : location.pathname + location.search);
  try {
    localStorage.setItem(STORE_KEY, JSON.stringify({ label: A.label, values: A.values, base: A.base,
      saved: A.savedValues || null }));
  } catch {
    // A browser that keeps nothing for file:// pages: the address still holds the values.
  }
}

// What the page starts with: the address's values, else the stored ones, else null.
export function restoredSet() {
  const fromAddress = valuesOfAddress(location.hash);
  if (fromAddress) return { label: 'From the link', values: fromAddress, base: fromAddress };
  try {
    const stored = JSON.parse(localStorage.getItem(STORE_KEY) || 'null');
    if (stored && wellFormed(stored.values) && wellFormed(stored.base) && typeof stored.label === 'string') {
      return { label: stored.label, values: stored.values, base: stored.base,
        saved: wellFormed(stored.saved) ? stored.saved : null };
    }
  } catch {
    // Nothing usable kept: the shipped defaults.
  }
  return null;
}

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

export async function copyLink() {
  keepNow();
  try {
    await navigator.clipboard.writeText(location.href);
    showFileBox('The link to these settings is copied: paste it anywhere to open them on this page.');
  } catch {
    showFileBox(`Copy this link to share these settings: ${location.href}`);
  }
}
