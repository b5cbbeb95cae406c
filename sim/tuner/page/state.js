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
export const FIELDS = {
  MINUTES_UNTIL_TIRED: { unit: 'minutes of play awake', hours: true, min: 0, max: 300 },
  MINUTES_UNTIL_VERY_TIRED: { unit: 'minutes of play awake', hours: true, min: 0, max: 300 },
  MINUTES_UNTIL_PASS_OUT: { unit: 'minutes of play awake', hours: true, min: 0, max: 400 },
  CORE_DRAIN_TIMER: { unit: 'minutes of play between drains', hours: true, min: 1, max: 60 },
  TIRED_HEALTH_DRAIN: { unit: 'points of the health core', min: 0, max: 30 },
  TIRED_STAMINA_DRAIN: { unit: 'points of the stamina core', min: 0, max: 30 },
  TIRED_DEADEYE_DRAIN: { unit: 'points of the Dead Eye core', min: 0, max: 30 },
  VERY_TIRED_HEALTH_DRAIN: { unit: 'points of the health core', min: 0, max: 30 },
  VERY_TIRED_STAMINA_DRAIN: { unit: 'points of the stamina core', min: 0, max: 30 },
  VERY_TIRED_DEADEYE_DRAIN: { unit: 'points of the Dead Eye core', min: 0, max: 30 },
  ENABLE_HEAVY_BLINK: { kind: 'switch' },
  CHANCE_TO_BLINK: { unit: 'chance in 100 on becoming very tired', min: 0, max: 100 },
  ENABLE_ANNOYED_SOUND: { kind: 'switch' },
  ARTHUR_OR_JOHN: { kind: 'voice' },
  ENABLE_PASS_OUT: { kind: 'switch' },
  ENABLE_PERSISTENCE: { kind: 'switch' },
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
    A: { label: presets[0].label, values: null, base: null, opened: null, generation: 0, result: null, shown: 0 },
    B: null,                       // { label, values, generation, result }
  },
  history: [], at: -1,             // snapshots of A's values, for undo and redo
  hours: 8,
  wholeSession: false,             // the time axes over the whole session, not only where the figures change
  changedAt: {},                   // by set: when the change being computed was made
  drawnAt: 0,                      // when figures were last drawn
  timings: [],                     // from a change to its first figures drawn: [{ms, engineMs, sessions, set, brief}]
};
window.tunerTimings = state.timings;
window.tunerState = state;  // read by the browser tests

export const $ = (id) => document.getElementById(id);
export const escape = (text) => String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
// Two sets of values are the same when every key is: the engine's objects list their keys in another order.
export const same = (a, b) => !!a && !!b && KEYS.every((key) => a[key] === b[key]);
