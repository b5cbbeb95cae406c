// The tuner page: the sixteen settings as the shipped Torporline.ini groups
// and explains them, and the figures of the real plug-in's code for them,
// asked of the engine in a Web Worker. The page holds two sets: A, the one
// being edited, and B, an optional set to compare with. Every value the page
// shows was read back by the plug-in's own reader from the file it would
// save, so what is shown is what the game will do.
'use strict';

const FIRST_SESSIONS = 200;   // the figures shown at once after a change
const MORE_SESSIONS = 25;     // added at each step of refining: a change waits at most for one such step
const MOST_SESSIONS = 2000;   // refined up to this many while the player waits
const REFINED_DRAW_MS = 500;  // refined figures are drawn at most this often
const CLOCK_SCALE = 30;       // in-game seconds per second of play, as the simulated game runs its clock
const INT32_MIN = -2147483648, INT32_MAX = 2147483647;

// How a player thinks of each key: its control, its unit, the slider's usual range.
const FIELDS = {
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
const KEYS = Object.keys(FIELDS);
const COLORS = { A: '#1f5fbf', B: '#c8641a' };
const CORE_COLORS = ['#c0392b', '#2e8b57', '#d4a000'];
const CORE_NAMES = ['health', 'stamina', 'Dead Eye'];

const presets = JSON.parse(document.getElementById('presets').textContent);

// ---- the shipped file's layout: sections, and the comment above each key ----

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
const layout = shippedLayout(presets[0].text);

// ---- state ----

const state = {
  defaults: null,                  // the values of the shipped file, read by the plug-in
  sets: {
    A: { label: presets[0].label, values: null, base: null, opened: null, generation: 0, result: null, shown: 0 },
    B: null,                       // { label, values, generation, result }
  },
  history: [], at: -1,             // snapshots of A's values, for undo and redo
  hours: 8,
  changedAt: {},                   // by set: when the change being computed was made
  drawnAt: 0,                      // when figures were last drawn
  timings: [],                     // from a change to its first figures drawn: [{ms, engineMs, sessions, set, brief}]
};
window.tunerTimings = state.timings;
window.tunerState = state;  // read by the browser tests

const $ = (id) => document.getElementById(id);
const escape = (text) => String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
// Two sets of values are the same when every key is: the engine's objects list their keys in another order.
const same = (a, b) => !!a && !!b && KEYS.every((key) => a[key] === b[key]);

// ---- the worker ----

const workerUrl = URL.createObjectURL(new Blob(
  [$('engine-script').textContent, '\n', $('worker-script').textContent], { type: 'text/javascript' }));
const worker = new Worker(workerUrl);
let nextId = 1;
const waiting = new Map();  // open requests by id

function ask(request) {
  request.id = nextId++;
  worker.postMessage(request, request.bytes ? [request.bytes] : []);
  return request.id;
}

function openBytes(bytes) {
  return new Promise((resolve, reject) => {
    waiting.set(ask({ kind: 'open', bytes, sessions: 0, maxSessions: 0 }), { resolve, reject });
  });
}

// The file to save for these values: the opened file's bytes edited, or, with none, the shipped layout.
function savedFile(values, bytes) {
  return new Promise((resolve, reject) => {
    waiting.set(ask({ kind: 'save', bytes, values, sessions: 0, maxSessions: 0 }), { resolve, reject });
  });
}

function evaluate(setName) {
  const set = state.sets[setName];
  if (!set) return;
  set.generation += 1;
  state.changedAt[setName] = performance.now();
  ask({ kind: 'evaluate', set: setName, generation: set.generation, values: set.values, hours: state.hours,
    seed: 1, sessions: FIRST_SESSIONS, moreSessions: MORE_SESSIONS, maxSessions: MOST_SESSIONS });
  showStatus();
}

// The worker sends its answer as the object itself (once JSON text to parse).
const answerOf = (message) => (typeof message.answer === 'string' ? JSON.parse(message.answer) : message.answer);

worker.onmessage = (event) => {
  const message = event.data;
  if (message.kind === 'ready') {
    if (message.error) return showError(message.error);
    return start();
  }
  if (message.kind === 'open' || message.kind === 'save') {
    const promise = waiting.get(message.id);
    waiting.delete(message.id);
    if (!promise) return;
    if (message.error) return promise.reject(new Error(message.error));
    const answer = answerOf(message);
    return answer.error ? promise.reject(new Error(answer.error)) : promise.resolve(answer);
  }
  const set = state.sets[message.set];
  if (!set || message.generation !== set.generation) return;  // an answer to values since changed
  if (message.error) return showError(message.error);
  const answer = answerOf(message);
  if (answer.error) return showError(answer.error);
  set.result = answer;
  set.shown = message.sessions;
  set.lastMs = message.ms;
  // A change's first figures are drawn at once; its refinements at most every
  // REFINED_DRAW_MS and at the last, so that drawing them takes little of a
  // core the next change's figures may need.
  const refinement = message.sessions > FIRST_SESSIONS && message.sessions < MOST_SESSIONS;
  if (!refinement || performance.now() - state.drawnAt >= REFINED_DRAW_MS) {
    state.drawnAt = performance.now();
    render();
  }
  if (message.sessions === FIRST_SESSIONS && state.changedAt[message.set] !== undefined) {
    const ms = performance.now() - state.changedAt[message.set];
    delete state.changedAt[message.set];
    state.timings.push({ ms, engineMs: message.ms, sessions: message.sessions, set: message.set, brief: answer.brief });
  }
  showStatus();
};
worker.onerror = (event) => showError('the engine stopped: ' + (event.message || 'unknown error') + '; reload the page');

// ---- the settings fields ----

function buildFields() {
  const form = $('fields');
  const html = [];
  for (const group of layout) {
    html.push(`<fieldset><legend>[${escape(group.section)}]</legend>`);
    for (const { key, explain } of group.keys) {
      const field = FIELDS[key] || { unit: '' };
      html.push(`<div class="field" id="field-${key}"><div class="key">${key}</div>` +
        `<div class="explain" id="explain-${key}">${escape(explain)}</div><div class="control">`);
      if (field.kind === 'switch') {
        html.push(`<label class="switch"><input type="checkbox" role="switch" id="input-${key}" data-key="${key}"` +
          ` aria-describedby="explain-${key}"><span id="state-${key}"></span></label>`);
      } else if (field.kind === 'voice') {
        html.push(`<span class="voice" role="radiogroup" aria-labelledby="explain-${key}">` +
          `<label><input type="radio" name="voice" value="1" id="input-${key}-arthur" data-key="${key}"> Arthur</label>` +
          `<label><input type="radio" name="voice" value="0" id="input-${key}-john" data-key="${key}"> John</label></span>`);
      } else {
        html.push(`<input type="range" id="slider-${key}" data-key="${key}" min="${field.min}" max="${field.max}" step="1"` +
          ` aria-label="${key}" aria-describedby="explain-${key}">` +
          `<input type="number" id="input-${key}" data-key="${key}" step="1" min="${INT32_MIN}" max="${INT32_MAX}"` +
          ` aria-label="${key}" aria-describedby="explain-${key} unit-${key}">` +
          `<span class="unit" id="unit-${key}"></span>`);
      }
      html.push(`</div><div class="findings" id="findings-${key}"></div></div>`);
    }
    html.push('</fieldset>');
  }
  form.innerHTML = html.join('');

  form.addEventListener('input', (event) => {
    const key = event.target.dataset.key;
    if (!key) return;
    const field = FIELDS[key];
    let value;
    if (field.kind === 'switch') value = event.target.checked;
    else if (field.kind === 'voice') value = event.target.value === '1';
    else {
      const text = event.target.value.trim();
      if (!/^-?\d+$/.test(text) || Number(text) < INT32_MIN || Number(text) > INT32_MAX) {
        event.target.setAttribute('aria-invalid', 'true');
        return;
      }
      event.target.removeAttribute('aria-invalid');
      value = Number(text);
    }
    setValue(key, value, event.target.type === 'checkbox' || event.target.type === 'radio', event.target.type === 'number');
  });
  // A slider's drag, or a number typed, is one change for undo: kept when the control is left.
  form.addEventListener('change', (event) => {
    if (event.target.type === 'range' || event.target.type === 'number') commit();
    if (event.target.type === 'number' && event.target.getAttribute('aria-invalid')) {
      event.target.removeAttribute('aria-invalid');
      showValues();
    }
  });
}

// `typed`: the value comes from the key's number field, which keeps its text as typed.
function setValue(key, value, keep, typed) {
  const A = state.sets.A;
  if (A.values[key] === value) return;
  A.values = Object.assign({}, A.values, { [key]: value });
  showValues(typed ? key : undefined, key);
  evaluate('A');
  if (keep) commit();
  refreshCompareWithA();
}

function hoursText(minutes) {
  const hours = minutes * CLOCK_SCALE / 60;
  return `${hours.toLocaleString('en', { maximumFractionDigits: 1 })} in-game hours`;
}

// Puts the values of A into the controls; `except` is the key being typed
// into; `only`, when given, the one key that changed: the others stay as
// they are, so that the page lays out and paints only that field while the
// worker computes its figures.
function showValues(except, only) {
  const values = state.sets.A.values;
  for (const key of only ? [only] : KEYS) {
    const field = FIELDS[key];
    const value = values[key];
    if (field.kind === 'switch') {
      $(`input-${key}`).checked = value;
      $(`state-${key}`).textContent = value ? 'on' : 'off';
    } else if (field.kind === 'voice') {
      $(`input-${key}-arthur`).checked = value;
      $(`input-${key}-john`).checked = !value;
    } else {
      const slider = $(`slider-${key}`);
      slider.min = Math.min(field.min, value);
      slider.max = Math.max(field.max, value);
      slider.value = value;
      if (key !== except) $(`input-${key}`).value = value;
      $(`unit-${key}`).textContent = field.hours ? `${field.unit} = ${hoursText(value)}` : field.unit;
    }
    const changed = state.defaults && state.defaults[key] !== value;
    $(`field-${key}`).classList.toggle('changed', !!changed);
  }
}

// ---- undo and redo ----

function commit() {
  const values = state.sets.A.values;
  if (state.at >= 0 && same(state.history[state.at], values)) return;
  state.history.splice(state.at + 1);
  state.history.push(values);
  state.at = state.history.length - 1;
  showHistory();
}

function stepHistory(by) {
  const at = state.at + by;
  if (at < 0 || at >= state.history.length) return;
  state.at = at;
  state.sets.A.values = state.history[at];
  showValues();
  evaluate('A');
  refreshCompareWithA();
  showHistory();
}

function showHistory() {
  $('undo').disabled = state.at <= 0;
  $('redo').disabled = state.at >= state.history.length - 1;
}

// ---- sets: presets, opened files, the set compared with ----

function loadA(label, values, opened) {
  const A = state.sets.A;
  A.label = label;
  A.values = values;
  A.base = values;
  A.opened = opened || null;
  showValues();
  showFileBox('');
  evaluate('A');
  commit();
  refreshCompareWithA();
}

async function openFile(file) {
  try {
    const bytes = await file.arrayBuffer();
    if (bytes.byteLength > 1024 * 1024) throw new Error(`${file.name} is larger than 1 MiB: not a settings file`);
    const answer = await openBytes(bytes.slice(0));  // the bytes go to the worker; Save needs them again
    loadA(file.name, answer.settings, { name: file.name, check: answer.check, values: answer.settings, bytes });
  } catch (error) {
    showError(`cannot open ${file.name}: ${error.message}`);
  }
}

async function startFromPreset(index) {
  const preset = presets[index];
  const bytes = new TextEncoder().encode(preset.text).buffer;
  const answer = await openBytes(bytes);
  return answer.settings;
}

const presetValues = [];  // read by the plug-in's reader, once the engine is ready

function compareChoices() {
  const choices = [{ value: 'none', label: 'nothing' }];
  presets.forEach((preset, i) => choices.push({ value: `preset:${i}`, label: preset.label, title: preset.path }));
  choices.push({ value: 'base', label: 'before my edits', title: 'these settings as they were opened or chosen' });
  choices.push({ value: 'copy', label: 'a copy of now', title: 'a copy of these settings as they are now' });
  return choices;
}

function setCompare(choice) {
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
    label = `${A.label} as it was at ${new Date().toLocaleTimeString('en-GB')}`;
    values = A.values;
  }
  const generation = state.sets.B ? state.sets.B.generation : 0;
  state.sets.B = { label, values, generation, result: null, choice };
  evaluate('B');
}

// B follows A's base when it is "before my edits".
function refreshCompareWithA() {
  const B = state.sets.B;
  if (B && B.choice === 'base' && !same(B.values, state.sets.A.base)) setCompare('base');
}

function labelOf(setName) {
  const set = state.sets[setName];
  if (setName === 'A' && set.base && !same(set.values, set.base)) return `${set.label}, edited`;
  return set.label;
}

// ---- open and save ----

async function save() {
  const A = state.sets.A;
  let answer;
  try {
    answer = await savedFile(A.values, A.opened ? A.opened.bytes.slice(0) : null);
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
  A.saved = text;
  const changed = answer.changes.length;
  showFileBox(`Saved as Torporline.ini in your downloads folder${A.opened ? `, ${changed === 1 ? '1 value' :
    `${changed} values`} changed and every other line of your file as it was` : ''}: copy it into the game folder, ` +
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
    lines.push(`<p>Saving changes only the values you changed in your file: its comments, order and line ends stay.</p>`);
  }
  lines.push(general.map(findingHtml).join(''));
  if (fileBoxMessage) lines.push(`<p>${escape(fileBoxMessage)}</p>`);
  $('file-box').innerHTML = lines.join('');
}

// ---- the figures ----

function run(setName) {
  const set = state.sets[setName];
  return set && set.result && set.result.preview && set.result.preview.runs ? set.result.preview.runs[0] : null;
}

function shownSets() {
  return ['A', 'B'].filter((name) => run(name));
}

// The three moments: the spread from the figures, the words from the engine,
// as torporline-sim's short preview gives them.
function moments(setName) {
  const r = run(setName);
  const brief = state.sets[setName].result.brief || [];
  return [
    { level: 'tired', spread: r.figures.reached.tired.playHours, text: brief[0] || '' },
    { level: 'veryTired', spread: r.figures.reached.veryTired.playHours, text: brief[1] || '' },
    { level: 'firstPassOut', spread: r.figures.firstPassOutHours, text: brief[2] || '' },
  ];
}

function spreadText(spread) {
  if (!spread || !spread.sessions) return '';
  const m = (h) => Math.round(h * 60);
  return `p10 to p90: ${m(spread.p10)} to ${m(spread.p90)} minutes of play`;
}

function renderMoments(sets) {
  const names = { tired: 'tired', veryTired: 'very tired', firstPassOut: 'first pass-out' };
  const columns = sets.map((name) => ({ name, rows: moments(name) }));
  const head = `<tr><th></th>${columns.map((c) => `<th class="set-${c.name.toLowerCase()}">${escape(labelOf(c.name))}</th>`).join('')}</tr>`;
  const body = Object.keys(names).map((level, i) => `<tr><th>${names[level]}</th>${columns.map((c) =>
    `<td data-set="${c.name}" data-level="${level}"><span class="moment">${escape(c.rows[i].text)}</span>` +
    `<br><span class="spread">${escape(spreadText(c.rows[i].spread))}</span></td>`).join('')}</tr>`).join('');
  $('moments').innerHTML = head + body;
}

function legendOf(sets, make) {
  const out = [];
  for (const name of sets) out.push(...make(name));
  return out;
}

function renderCharts(sets) {
  const hours = state.sets[sets[0]].result.preview.options.hours;
  const dashed = (name) => name === 'B';
  const charts = [];
  const hourAxis = { min: 0, max: hours, title: 'hours of play' };

  // When tiredness sets in: the median and the p10 to p90 range of each level.
  {
    const ranges = [];
    let row = 0, highest = 10;
    for (const name of sets) {
      for (const m of moments(name)) {
        if (m.spread && m.spread.sessions) {
          ranges.push({ y: row, low: m.spread.p10 * 60, high: m.spread.p90 * 60, middle: m.spread.p50 * 60,
            color: COLORS[name], label: `${({ tired: 'tired', veryTired: 'very tired', firstPassOut: 'first pass-out' })[m.level]}: ${labelOf(name)}`,
            series: `${name}:${m.level}` });
          highest = Math.max(highest, m.spread.p90 * 60);
        }
        row += 1;
      }
    }
    const x = Charts.rounded(0, highest * 1.05, 6);
    charts.push(Charts.chart({ id: 'moments', title: 'When tiredness sets in',
      note: 'the median session (dot) and the middle 80% of sessions (bar); an in-game hour is 2 minutes of play',
      x: { min: 0, max: x.max, title: 'minutes of play' }, y: { min: row - 0.3, max: -0.7, title: '', ticks: [] }, ranges,
      legend: sets.map((name) => ({ label: labelOf(name), color: COLORS[name] })) }));
  }

  // Heavy blinks in each hour of play.
  {
    const lines = [], bands = [];
    let highest = 5;
    for (const name of sets) {
      const byHour = run(name).heavyBlinksByHour;
      const points = byHour.map((s, i) => [i + 0.5, s.mean || 0]);
      bands.push({ color: COLORS[name], points: byHour.map((s, i) => [i + 0.5, s.p10 || 0, s.p90 || 0]) });
      lines.push({ series: `${name}:blinks`, color: COLORS[name], dashed: dashed(name), points });
      for (const s of byHour) highest = Math.max(highest, s.p90 || 0);
    }
    const y = Charts.rounded(0, highest, 4);
    charts.push(Charts.chart({ id: 'blinks', title: 'Heavy blinks per hour of play',
      note: 'the mean over sessions in each hour; the band holds the middle 80% of sessions',
      x: hourAxis, y: { min: 0, max: y.max, title: 'blinks' }, lines, bands,
      legend: sets.map((name) => ({ label: `${labelOf(name)}: ${run(name).figures.heavyBlinksPerHour.mean.toFixed(1)} an hour`, color: COLORS[name], dashed: dashed(name) })) }));
  }

  // The chance of an effect in a minute step, by minutes awake.
  {
    const lines = [], dots = [];
    let lowest = Infinity, highest = -Infinity;
    for (const name of sets) {
      const rows = run(name).chanceByMinutesAwake;
      for (const effect of ['heavyBlink', 'passOut']) {
        const tried = rows.filter((row) => row[effect].tries > 0);
        const color = effect === 'heavyBlink' ? COLORS[name] : (name === 'A' ? '#7b2cbf' : '#8c564b');
        lines.push({ series: `${name}:${effect}`, color, dashed: dashed(name),
          points: tried.map((row) => [row.minutesAwake, 100 * row[effect].exact]) });
        for (const row of tried) {
          if (row[effect].tries >= 20) dots.push({ x: row.minutesAwake, y: 100 * row[effect].hits / row[effect].tries, color });
          lowest = Math.min(lowest, row.minutesAwake);
          highest = Math.max(highest, row.minutesAwake);
        }
      }
    }
    if (!(highest >= lowest)) { lowest = 0; highest = 100; }
    const x = Charts.rounded(lowest, highest, 6);
    charts.push(Charts.chart({ id: 'chances', title: 'Chance in a minute step, by minutes awake',
      note: 'as the plug-in draws (lines) and as the sessions met it (dots), the player being free',
      x: { min: x.min, max: x.max, title: 'minutes awake' }, y: { min: 0, max: 100, title: 'chance', format: (t) => `${t}%` },
      lines, dots,
      legend: legendOf(sets, (name) => [
        { label: `heavy blink: ${labelOf(name)}`, color: COLORS[name], dashed: dashed(name) },
        { label: `pass-out: ${labelOf(name)}`, color: name === 'A' ? '#7b2cbf' : '#8c564b', dashed: dashed(name) }]) }));
  }

  // The cores over a session.
  {
    const lines = [];
    let highest = 100, lowest = 0;
    for (const name of sets) {
      const minutes = run(name).byMinuteOfPlay.filter((m) => m.steps > 0);
      for (let core = 0; core < 3; ++core) {
        const points = minutes.map((m) => [(m.minute + 0.5) / 60, m.coreSum[core] / m.steps]);
        for (const p of points) { highest = Math.max(highest, p[1]); lowest = Math.min(lowest, p[1]); }
        lines.push({ series: `${name}:core${core}`, color: CORE_COLORS[core], dashed: dashed(name), points });
      }
    }
    const y = Charts.rounded(lowest, highest * 1.05, 4);
    charts.push(Charts.chart({ id: 'cores', title: 'The cores over a session',
      note: 'the mean over sessions; the simulation never refills them, the game would with food and sleep',
      x: hourAxis, y: { min: y.min, max: y.max, title: 'core value' }, lines,
      legend: legendOf(sets, (name) => CORE_NAMES.map((core, i) => ({ label: `${core}: ${labelOf(name)}`, color: CORE_COLORS[i], dashed: dashed(name) }))) }));
  }

  // How much of the play the effects take.
  {
    const bars = [];
    let highest = 1;
    const width = 0.8 / sets.length;
    sets.forEach((name, i) => {
      const r = run(name);
      [r.figures.darkShare, r.figures.heldShare].forEach((share, group) => {
        const value = 100 * (share.mean || 0);
        highest = Math.max(highest, value);
        bars.push({ x0: group + 0.1 + i * width, x1: group + 0.1 + (i + 1) * width, height: value, color: COLORS[name],
          series: `${name}:${group ? 'held' : 'dark'}` });
      });
    });
    const y = Charts.rounded(0, highest, 4);
    charts.push(Charts.chart({ id: 'shares', title: 'How much of the play the effects take',
      note: 'the mean share of the play time: the screen fading or black, and the script held (no minute counts)',
      x: { min: 0, max: 2, title: '', ticks: [0.5, 1.5], format: (t) => (t < 1 ? 'screen dark' : 'script held') },
      y: { min: 0, max: y.max, title: 'share of play', format: (t) => `${t}%` }, bars,
      legend: sets.map((name) => { const r = run(name); return { label: `${labelOf(name)}: dark ${(100 * r.figures.darkShare.mean).toFixed(1)}%, held ${(100 * r.figures.heldShare.mean).toFixed(1)}%`, color: COLORS[name] }; }) }));
  }

  // When the first pass-out came.
  {
    const bars = [];
    let highest = 1;
    sets.forEach((name, i) => {
      const histogram = run(name).firstPassOutHistogram;
      const total = Math.max(histogram.sessions.reduce((a, b) => a + b, 0) + run(name).figures.firstPassOutHours.sessionsWithout, 1);
      const binHours = histogram.binMinutes / 60, barHours = binHours / sets.length;
      histogram.sessions.forEach((count, bin) => {
        const share = 100 * count / total;
        highest = Math.max(highest, share);
        if (count > 0) bars.push({ x0: bin * binHours + i * barHours, x1: bin * binHours + (i + 1) * barHours, height: share, color: COLORS[name], series: `${name}:firstPassOut` });
      });
    });
    const y = Charts.rounded(0, highest, 4);
    charts.push(Charts.chart({ id: 'first-pass-out', title: 'When the first pass-out came',
      note: 'the share of sessions in each stretch of play',
      x: hourAxis, y: { min: 0, max: y.max, title: 'sessions', format: (t) => `${t}%` }, bars,
      legend: sets.map((name) => ({ label: `${labelOf(name)}: none in ${(100 * run(name).figures.firstPassOutHours.sessionsWithout / Math.max(state.sets[name].result.preview.options.sessions, 1)).toFixed(1)}%`, color: COLORS[name] })) }));
  }
  $('charts').innerHTML = charts.join('');
}

function render() {
  const sets = shownSets();
  showFileBox();
  if (sets.length === 0) return;
  renderMoments(sets);
  renderCharts(sets);
  const notes = state.sets[sets[0]].result.preview.notModelled || [];
  $('not-modelled').textContent = notes.length ? `What the simulation does not model: ${notes.join(' ')}` : '';
}

function showStatus() {
  const parts = [];
  for (const name of ['A', 'B']) {
    const set = state.sets[name];
    if (!set) continue;
    const computing = state.changedAt[name] !== undefined;
    const shown = set.shown ? `${set.shown.toLocaleString('en')} sessions of ${state.hours} h` : '';
    parts.push(`${labelOf(name)}: ${computing ? 'computing…' : shown}${!computing && set.shown < MOST_SESSIONS ? ', refining' : ''}`);
  }
  const last = state.timings[state.timings.length - 1];
  if (last) parts.push(`last change drawn in ${Math.round(last.ms)} ms`);
  $('status').className = '';
  $('status').textContent = parts.join(' · ');
}

function showError(text) {
  $('status').className = 'error';
  $('status').textContent = text;
}

// ---- start ----

async function start() {
  for (let i = 0; i < presets.length; ++i) presetValues[i] = await startFromPreset(i);
  state.defaults = presetValues[0];
  const presetSelect = $('preset');
  presetSelect.innerHTML = '<option value="">a preset…</option>' +
    presets.map((preset, i) => `<option value="${i}" title="${escape(preset.path)}">${escape(preset.label)}</option>`).join('');
  $('compare').innerHTML = compareChoices().map((c) =>
    `<option value="${c.value}" title="${escape(c.title || c.label)}">${escape(c.label)}</option>`).join('');
  loadA(presets[0].label, presetValues[0], null);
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
  state.sets.A.values = state.defaults;
  showValues();
  evaluate('A');
  commit();
});
$('preset').addEventListener('change', (event) => {
  if (event.target.value === '') return;
  const index = Number(event.target.value);
  loadA(presets[index].label, presetValues[index], null);
  event.target.value = '';
});
$('compare').addEventListener('change', (event) => setCompare(event.target.value));
$('hours').addEventListener('change', (event) => {
  state.hours = Number(event.target.value);
  evaluate('A');
  if (state.sets.B) evaluate('B');
});
document.addEventListener('keydown', (event) => {
  if (!(event.ctrlKey || event.metaKey)) return;
  const key = event.key.toLowerCase();
  const typing = event.target.type === 'number';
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
