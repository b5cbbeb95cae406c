// The tuner page: the sixteen settings as the shipped Torporline.ini groups
// and explains them, and the figures of the real plug-in's code for them,
// asked of the engine in a Web Worker. The page holds two sets: A, the one
// being edited, and B, an optional set to compare with. Every value the page
// shows was read back by the plug-in's own reader from the file it would
// save, so what is shown is what the game will do.
//
// The page's modules import what they use from the module that declares it;
// this one holds what they all share.

export const FIRST_SESSIONS = 200;   // the figures shown at once after a change
export const MORE_SESSIONS = 25;     // added at each step of refining: a change waits at most for one such step
export const MOST_SESSIONS = 2000;   // refined up to this many while the player waits
export const REFINED_DRAW_MS = 500;  // refined figures are drawn at most this often
export const CLOCK_SCALE = 30;       // in-game seconds per second of play, as the simulated game runs its clock
export const INT32_MIN = -2147483648, INT32_MAX = 2147483647;

// How a player thinks of each key: its control, its unit, the slider's usual range.
// How a player thinks of each key: its plain name, its control, its unit, the
// slider's usual range, and, where 0 does not mean off, what it does mean.
export const FIELDS = {
  MINUTES_UNTIL_TIRED: { label: 'Tired after', unit: 'minutes of play awake', hours: true, min: 0, max: 300,
    zero: '0 is not off: tired from the first minute awake.' },
  MINUTES_UNTIL_VERY_TIRED: { label: 'Very tired after', unit: 'minutes of play awake', hours: true, min: 0, max: 300,
    zero: '0 is not off: very tired from the first minute awake.' },
  MINUTES_UNTIL_PASS_OUT: { label: 'Pass-outs may come after', unit: 'minutes of play awake', hours: true, min: 0,
    max: 400, zero: '0 is not off: pass-outs may come from the first minute. Switch Pass-outs off for none.' },
  CORE_DRAIN_TIMER: { label: 'Time between drains', unit: 'minutes of play between drains', hours: true, min: 1, max: 60,
    zero: '0 is not off: it acts as 1, a drain every minute. Set the drains to 0 for none.' },
  TIRED_HEALTH_DRAIN: { label: 'Health lost while tired', unit: 'points of the health core', min: 0, max: 30 },
  TIRED_STAMINA_DRAIN: { label: 'Stamina lost while tired', unit: 'points of the stamina core', min: 0, max: 30 },
  TIRED_DEADEYE_DRAIN: { label: 'Dead Eye lost while tired', unit: 'points of the Dead Eye core', min: 0, max: 30 },
  VERY_TIRED_HEALTH_DRAIN: { label: 'Health lost while very tired', unit: 'points of the health core', min: 0, max: 30 },
  VERY_TIRED_STAMINA_DRAIN: { label: 'Stamina lost while very tired', unit: 'points of the stamina core', min: 0,
    max: 30 },
  VERY_TIRED_DEADEYE_DRAIN: { label: 'Dead Eye lost while very tired', unit: 'points of the Dead Eye core', min: 0,
    max: 30 },
  ENABLE_HEAVY_BLINK: { label: 'Heavy blinks', kind: 'switch' },
  CHANCE_TO_BLINK: { label: 'Chance of heavy blinks', unit: 'chance in 100 on becoming very tired', min: 0, max: 100,
    zero: '0 does not switch heavy blinks off: they still come while very tired, about 10 an hour. Switch Heavy ' +
      'blinks off for none.' },
  ENABLE_ANNOYED_SOUND: { label: 'Annoyed voice line', kind: 'switch' },
  ARTHUR_OR_JOHN: { label: 'Whose voice', kind: 'voice' },
  ENABLE_PASS_OUT: { label: 'Pass-outs', kind: 'switch' },
  ENABLE_PERSISTENCE: { label: 'Minutes awake kept across restarts', kind: 'switch' },
};
export const KEYS = Object.keys(FIELDS);
// The Okabe-Ito palette, which colour-blind players tell apart: the set being
// edited blue and drawn whole, the set compared with vermillion and dashed;
// the cores each a colour of their own, their sets told apart by the line.
export const COLORS = { A: '#0072B2', B: '#D55E00' };
export const DASHES = { A: null, B: [8, 5] };
export const CORE_COLORS = ['#CC79A7', '#009E73', '#E69F00'];
export const CORE_NAMES = ['health', 'stamina', 'Dead Eye'];

export const presets = JSON.parse(document.getElementById('presets').textContent);

// The shipped file's layout: sections, and the comment above each key.

function shippedLayout(text) {
  const groups = [];
  let comment = [];
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.trim();
    if (line.startsWith('[')) {
      groups.push({ section: line.replace(/^\[|\]$/g, ''), keys: [] });
      comment = [];
    } else if (line.startsWith(';')) {
      comment.push(line.replace(/^;\s?/, ''));
    } else if (line.includes('=') && groups.length > 0) {
      const key = line.slice(0, line.indexOf('='));
      groups[groups.length - 1].keys.push({ key, explain: comment.join(' '), shipped: line.slice(key.length + 1) });
      comment = [];
    } else {
      comment = [];
    }
  }
  return groups;
}
export const layout = shippedLayout(presets[0].text);

// The state, read by the browser tests too.

export const state = {
  defaults: null,                  // the values of the shipped file, read by the plug-in
  sets: {
    A: { label: presets[0].label, values: null, base: null, opened: null, fileMissing: null, generation: 0, result: null,
      shown: 0 },
    B: null,                       // { label, values, generation, result }
  },
  history: [], at: -1,             // snapshots of A's values, for undo and redo
  hours: 8,
  shelved: null,                   // the label of kept edits a shared link was opened over
  lastKey: null,                   // the setting last changed: a finding that names it is shown on its field
  wholeSession: false,             // the time axes over the whole session, not only where the figures change
  changedAt: {},                   // by set: when the change being computed was made
  drawnAt: 0,                      // when figures were last drawn
  timings: [],                     // from a change to its first figures drawn: [{ms, engineMs, sessions, set, brief,
                                   //   ahead: drawn from figures played ahead, engineMs null}]
};
window.tunerTimings = state.timings;
window.tunerState = state;  // read by the browser tests

export const $ = (id) => document.getElementById(id);
export const escape = (text) => String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
// An element's markup or text written only when it differs from what was
// written last: every write lays the element out and paints it again, which
// on a slow machine delays the frame that shows a change's figures.
const written = new WeakMap();
export function writeHtml(element, html) {
  if (written.get(element) === html) return;
  written.set(element, html);
  element.innerHTML = html;
}
export function writeText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}
// Values as a text, the same for the same values whatever the order of their keys.
export const valuesKey = (values) => (values ? KEYS.map((key) => Number(values[key])).join(',') : '');
// Two sets of values are the same when every key is: the engine's objects list their keys in another order.
export const same = (a, b) => !!a && !!b && KEYS.every((key) => a[key] === b[key]);
