// The figures: first the answers a player asks for (when tired, very tired,
// passed out; how often blinks and pass-outs come; how fast the cores drain),
// then the charts behind them, and the status line.

import uPlot from 'uplot';
import { $, CLOCK_SCALE, COLORS, CORE_COLORS, CORE_NAMES, DASHES, MOST_SESSIONS, escape, presets, state, valuesKey,
  writeHtml, writeText } from './state.js';
import { labelOf, presetValues } from './sets.js';
import { showFileBox } from './file.js';
import * as Charts from './charts.js';

function run(setName) {
  const set = state.sets[setName];
  return set && set.result && set.result.preview && set.result.preview.runs ? set.result.preview.runs[0] : null;
}

function shownSets() {
  return ['A', 'B'].filter((name) => run(name));
}

// A number in the player's words, "1,234.5": a formatter made once for each
// count of digits, as making one costs more than a whole redraw's other text.
const formats = new Map();
export const number = (value, digits = 1) => {
  let format = formats.get(digits);
  if (!format) formats.set(digits, format = new Intl.NumberFormat('en', { maximumFractionDigits: digits }));
  return format.format(value);
};

// "1 h 25 min" of play, from hours.
function playTime(hours) {
  const minutes = Math.round(hours * 60);
  if (minutes < 60) return `${minutes} min`;
  return minutes % 60 ? `${Math.floor(minutes / 60)} h ${minutes % 60} min` : `${minutes / 60} h`;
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

// How far sessions differ: the middle eight in ten, in minutes of play, as the tool words it.
function spreadText(spread) {
  if (!spread || !spread.sessions) return '';
  const low = Math.round(spread.p10 * 60), high = Math.round(spread.p90 * 60);
  return low === high ? `8 sessions in 10: ${low} minutes of play` : `8 sessions in 10: ${low} to ${high} minutes of play`;
}

// The three moments of a set in minutes of play, the median; null for one
// that most sessions never reach.
function momentMinutes(setName) {
  return moments(setName).map((m) => (m.spread && m.spread.sessions && m.spread.p50 !== null &&
    m.spread.sessions > m.spread.sessionsWithout ? m.spread.p50 * 60 : null));
}

const MOMENT_NAMES = ['tired', 'very tired', 'first pass-out'];

// How far each moment moved, in the player's words: "12 min later".
function movedText(from, to) {
  if (from === null && to === null) return 'the same';
  if (from === null) return 'now within the session';
  if (to === null) return 'no longer within the session';
  const by = Math.round(to - from);
  if (by === 0) return 'the same';
  return `${playTime(Math.abs(by) / 60)} ${by > 0 ? 'later' : 'sooner'}`;
}

// The answer in one sentence, in view at every width: the three moments in
// the tool's own words, then for a while after each change how far each moved
// (from the values before it: a whole drag is one change), and against the
// compare set the difference.
const MOVED_SHOWN_MS = 10000;
const answer = { shownFor: null, moved: null, until: 0, timer: 0, against: null };
const minutesByValues = new Map();  // the moments of values lately shown, by their text
const MINUTES_KEPT = 64;

function renderAnswer(sets) {
  const A = state.sets.A;
  const text = moments('A').map((m, i) => {
    const spread = m.spread && m.spread.sessions ? spreadText(m.spread) : '';
    const same = spread && Math.round(m.spread.p10 * 60) === Math.round(m.spread.p90 * 60);
    return `<span class="moment-${i}"><b>${MOMENT_NAMES[i]}</b> ${escape(m.text)}` +
      `${spread && !same ? ` <span class="spread">(${escape(spread)})</span>` : ''}</span>`;
  });
  writeHtml($('answer-text'), `${escape(labelOf('A'))}: ${text.join('; ')}.`);
  const minutes = momentMinutes('A');
  const key = valuesKey(A.result.settings);
  minutesByValues.delete(key);
  minutesByValues.set(key, minutes);
  if (minutesByValues.size > MINUTES_KEPT) minutesByValues.delete(minutesByValues.keys().next().value);
  // Values before this change: the last kept for undo, or the one before it once this change is kept.
  const now = valuesKey(A.values);
  const before = valuesKey(state.history[state.at]) === now ? state.history[state.at - 1] : state.history[state.at];
  const from = minutesByValues.get(valuesKey(before));
  if (answer.shownFor !== null && answer.shownFor !== key && from) {
    answer.until = performance.now() + MOVED_SHOWN_MS;
    clearTimeout(answer.timer);
    answer.timer = setTimeout(() => { answer.moved = null; showMoved(); }, MOVED_SHOWN_MS);
  }
  if (from && performance.now() < answer.until) {
    answer.moved = `Since your last change: ${minutes.map((m, i) =>
      `${MOMENT_NAMES[i]} ${movedText(from[i], m)}`).join(', ')}.`;
  }
  answer.shownFor = key;
  const compared = sets.includes('B') ? momentMinutes('B') : null;
  if (compared) minutesByValues.set(valuesKey(state.sets.B.result.settings), compared);
  answer.against = compared ? `Against ${labelOf('B')}: ${compared.map((m, i) =>
    `${MOMENT_NAMES[i]} ${movedText(m, minutes[i])}`).join(', ')}.` : null;
  showMoved();
}
// The presets as tiles: what each gives (its three moments once the page has
// worked them out, as the set shown or compared with; until then where its
// settings put the stages), one button to use it and one to compare with it.
function renderPresetTiles() {
  const tiles = $('preset-tiles');
  if (!tiles || presetValues.length !== presets.length) return;
  // Made once, so that a button is never replaced under a press; only the words change.
  if (tiles.children.length !== presets.length) {
    tiles.innerHTML = presets.map((preset, i) => `<li class="tile"><b>${escape(preset.label)}</b> ` +
      `<span class="gives"></span><br><button type="button" data-use="${i}">Use ${escape(preset.label)}</button> ` +
      `<button type="button" data-compare="${i}">Compare with ${escape(preset.label)}</button></li>`).join('');
  }
  presets.forEach((preset, i) => {
    const values = presetValues[i];
    const known = minutesByValues.get(valuesKey(values));
    const gives = known ? known.map((m, at) => `${MOMENT_NAMES[at]} ${m === null ? 'not within the session' :
      `after ${playTime(m / 60)}`}`).join(', ') : `tired from ${values.MINUTES_UNTIL_TIRED} minutes awake, very tired ` +
      `from ${values.MINUTES_UNTIL_VERY_TIRED}, ${values.ENABLE_PASS_OUT ? `pass-outs above ${values.MINUTES_UNTIL_PASS_OUT}` :
      'no pass-outs'}`;
    const words = tiles.children[i].querySelector('.gives');
    writeText(words, gives);
  });
}

function showMoved() {
  const moved = $('answer-moved'), against = $('answer-against');
  writeText(moved, answer.moved || '');
  moved.hidden = !answer.moved;
  writeText(against, answer.against || '');
  against.hidden = !answer.against;
}

// The first minute of play from which the mean of a core stays at 0, or null.
function emptyAfter(r, core) {
  const minutes = r.byMinuteOfPlay.filter((m) => m.steps > 0);
  let at = null;
  for (const m of minutes) {
    if (m.coreSum[core] / m.steps <= 0) { if (at === null) at = m.minute; } else at = null;
  }
  return at;
}

// The other answers, a row each: how often, how fast, how much of the play.
function answers(setName) {
  const r = run(setName);
  const f = r.figures;
  const hours = state.sets[setName].result.preview.options.hours;
  const drains = (level) => {
    const points = f.corePointsPerHour && f.corePointsPerHour[level];
    if (!points) return '';
    return CORE_NAMES.map((core, i) => `${core} ${number((points[['health', 'stamina', 'deadEye'][i]] || {}).mean || 0, 0)}`)
      .join(', ');
  };
  const empty = [0, 1, 2].map((core) => emptyAfter(r, core));
  const emptyText = empty.every((m) => m === null) ? 'none is emptied' :
    empty.map((m, i) => (m === null ? null : `${CORE_NAMES[i]} empty after ${playTime(m / 60)}`)).filter(Boolean).join(', ');
  // The median and the middle eight sessions in ten, as the tool gives them.
  const median = (spread, unit) => {
    const low = number(spread.p10 || 0), high = number(spread.p90 || 0);
    return `${number(spread.p50 || 0)} ${unit}, the median; 8 sessions in 10: ${low === high ? low : `${low} to ${high}`}`;
  };
  const passOuts = f.passOutsPerSession && f.passOutsPerSession.p90 ? f.passOutsPerSession : null;
  const blinks = f.heavyBlinksPerHour && f.heavyBlinksPerHour.p90 ? f.heavyBlinksPerHour : null;
  const held = number(100 * (f.heldShare.p50 || 0));
  return [
    { level: 'blinks', text: blinks ? median(blinks, 'an hour of play') : 'none' },
    { level: 'passOuts', text: passOuts ? median(passOuts, `in ${hours} hours of play`) : 'none' },
    { level: 'cores', text: `an hour of play takes, while tired: ${drains('tired')}; very tired: ${drains('veryTired')}`,
      more: emptyText },
    { level: 'dark', text: `dark (fading or black) ${number(100 * (f.darkShare.p50 || 0))}% of the play`,
      more: `the count of minutes awake stands still ${held}% of the play, mostly while a heavy blink is on its way, ` +
        'as the player plays on' },
  ];
}

const ROWS = {
  tired: ['tired', 'health, stamina and Dead Eye start to drain'],
  veryTired: ['very tired', 'the drain grows, and heavy blinks may come'],
  firstPassOut: ['first pass-out', 'the screen goes black and the player falls asleep where he stands'],
  blinks: ['heavy blinks', 'the screen goes dark for a moment'],
  passOuts: ['pass-outs', ''],
  cores: ['the cores', 'the inner rings of health, stamina and Dead Eye, 0 to 100'],
  dark: ['the screen', ''],
};

// The table is made again only when its columns change (a set added or
// renamed); between, only the cells whose words changed are written, so that
// a change lays out and paints the few figures it moved.
let momentsHead = null;
function renderMoments(sets) {
  const columns = sets.map((name) => ({ name, rows: moments(name).concat(answers(name)) }));
  const head = `<tr><td></td>${columns.map((c) =>
    `<th scope="col" class="set-${c.name.toLowerCase()}">${escape(labelOf(c.name))}</th>`).join('')}</tr>`;
  const table = $('moments');
  if (head !== momentsHead) {
    momentsHead = head;
    const body = Object.keys(ROWS).map((level) => {
      const [name, explain] = ROWS[level];
      return `<tr><th scope="row">${name}${explain ? `<br><span class="explain">${escape(explain)}</span>` : ''}</th>` +
        columns.map((c) => `<td data-set="${c.name}" data-level="${level}"></td>`).join('') + '</tr>';
    }).join('');
    table.innerHTML = `<caption>What these settings come to</caption>${head}${body}`;
  }
  Object.keys(ROWS).forEach((level, i) => columns.forEach((c, j) => {
    const row = c.rows[i];
    const more = row.spread !== undefined ? spreadText(row.spread) : row.more || '';
    writeHtml(table.rows[i + 1].cells[j + 1], `<span class="moment">${escape(row.text)}</span>` +
      (more ? `<br><span class="spread">${escape(more)}</span>` : ''));
  }));
}

// Where a chart's time axis ends: where every series has stopped changing
// (within a twentieth of the chart's height) and a little after, or the
// whole session when the player asks for it.
function settledEnd(xs, columns, height, whole) {
  if (state.wholeSession || xs.length === 0) return whole;
  let last = 0;
  for (const ys of columns) {
    const final = ys[ys.length - 1];
    for (let i = ys.length - 1; i >= 0; --i) {
      if (ys[i] !== null && Math.abs(ys[i] - final) > height / 20) { last = Math.max(last, i + 1); break; }
    }
  }
  const at = xs[Math.min(last, xs.length - 1)];
  const step = xs.length > 1 ? xs[1] - xs[0] : 1;
  return Math.min(whole, niceCeil(Math.max(at + step, at * 1.15, 0.5)));
}

function niceCeil(value) {
  const power = Math.pow(10, Math.floor(Math.log10(value)));
  return [1, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10].map((m) => m * power).find((v) => v >= value - 1e-9);
}

// Time of play as h:mm, the one time axis of the charts over a session.
function hmm(hours) {
  const minutes = Math.round(hours * 60);
  return `${Math.floor(minutes / 60)}:${String(minutes % 60).padStart(2, '0')}`;
}
const inGame = (hours) => `${number(hours * CLOCK_SCALE)} in-game hours`;
const hoursReadout = (v) => `${hmm(v)} of play, ${inGame(v)}`;

// The three moments as marks on a chart over time of play: A's labelled, B's dashed in its colour.
function playMarks(sets) {
  const marks = [];
  for (const name of sets) {
    momentMinutes(name).forEach((minutes, i) => {
      if (minutes === null) return;
      marks.push({ x: minutes / 60, label: name === 'A' ? MOMENT_NAMES[i] : '', color: COLORS[name], dash: name === 'B' });
    });
  }
  return marks;
}

// The same on a chart by minutes awake: where the settings put each stage.
function awakeMarks(sets) {
  const marks = [];
  for (const name of sets) {
    const played = run(name).settings;
    [['tired', played.MINUTES_UNTIL_TIRED], ['very tired', played.MINUTES_UNTIL_VERY_TIRED],
      ['pass-outs', played.ENABLE_PASS_OUT ? played.MINUTES_UNTIL_PASS_OUT : null]].forEach(([label, minutes]) => {
      if (minutes === null || minutes === undefined) return;
      marks.push({ x: minutes, label: name === 'A' ? label : '', color: COLORS[name], dash: name === 'B' });
    });
  }
  return marks;
}

function chartPlans(sets) {
  const hours = state.sets[sets[0]].result.preview.options.hours;
  const plans = [];
  const label = (name) => labelOf(name);

  // Heavy blinks in each hour of play: the mean, in a band of the middle eight sessions in ten.
  {
    const xs = run(sets[0]).heavyBlinksByHour.map((s, i) => i + 0.5);
    const series = [], data = [xs], bands = [];
    let highest = 5;
    for (const name of sets) {
      const byHour = run(name).heavyBlinksByHour;
      series.push({ label: `${label(name)}: mean`, color: COLORS[name], dash: DASHES[name] });
      data.push(byHour.map((s) => s.mean || 0));
      series.push({ label: `${label(name)}: 1 session in 10 fewer`, color: COLORS[name], edge: true });
      data.push(byHour.map((s) => s.p10 || 0));
      series.push({ label: `${label(name)}: 1 session in 10 more`, color: COLORS[name], edge: true });
      data.push(byHour.map((s) => s.p90 || 0));
      bands.push({ upper: series.length - 1, lower: series.length - 2, fill: COLORS[name] + '22' });
      for (const s of byHour) highest = Math.max(highest, s.p90 || 0);
    }
    const top = niceCeil(highest * 1.05);
    plans.push({ id: 'blinks', title: 'Heavy blinks in each hour of play',
      note: 'the mean over the sessions; the band holds eight sessions in ten',
      x: { min: 0, max: settledEnd(xs, data.slice(1), top, hours), title: 'time of play (h:mm)', format: hmm, sync: 'play',
        readout: (v) => `hour ${Math.floor(v) + 1} of play, ${hmm(Math.floor(v))} to ${hmm(Math.floor(v) + 1)}` },
      y: { min: 0, max: top, title: 'heavy blinks', readout: (v) => number(v) }, series, bands, data });
  }

  // The chance of each effect in a minute awake, as the plug-in rolls it and as the sessions met it.
  for (const [effect, id, title] of [['heavyBlink', 'chance-blink', 'Chance of a heavy blink in each minute'],
                                     ['passOut', 'chance-pass-out', 'Chance of passing out in each minute']]) {
    const tables = [], series = [];
    let lowest = Infinity, highest = -Infinity;
    for (const name of sets) {
      const rows = run(name).chanceByMinutesAwake.filter((row) => row[effect].tries > 0);
      tables.push([rows.map((row) => row.minutesAwake), rows.map((row) => 100 * row[effect].exact),
        rows.map((row) => (row[effect].tries >= 20 ? 100 * row[effect].hits / row[effect].tries : null))]);
      series.push({ label: `${label(name)}: the chance`, color: COLORS[name], dash: DASHES[name] });
      series.push({ label: `${label(name)}: in the sessions`, color: COLORS[name], dots: true });
      for (const row of rows) { lowest = Math.min(lowest, row.minutesAwake); highest = Math.max(highest, row.minutesAwake); }
    }
    if (!(highest >= lowest)) { lowest = 0; highest = 100; }
    const data = tables.length > 1 ? uPlot.join(tables) : tables[0];
    const span = Math.max(highest - lowest, 10);
    plans.push({ id, title, note: 'by minutes awake; the line is the chance the plug-in gives, the dots how often ' +
      'it came in the simulated sessions',
      x: { min: Math.max(0, Math.floor(lowest - span / 20)), max: Math.ceil(highest + span / 20), title: 'minutes awake',
        readout: (v) => `${Math.round(v)} minutes awake, ${inGame(v / 60)}` },
      marks: awakeMarks(sets),
      y: { min: 0, max: 100, title: 'chance', format: (t) => `${t}%`, readout: (v) => `${number(v)}%` },
      series, data });
  }

  // The cores over a session, 0 to 100.
  {
    const minutes = run(sets[0]).byMinuteOfPlay;
    const xs = minutes.map((m) => (m.minute + 0.5) / 60);
    const series = [], data = [xs];
    for (const name of sets) {
      const rows = run(name).byMinuteOfPlay;
      for (let core = 0; core < 3; ++core) {
        series.push({ label: `${CORE_NAMES[core]}: ${label(name)}`, color: CORE_COLORS[core], dash: DASHES[name] });
        data.push(rows.map((m) => (m.steps > 0 ? m.coreSum[core] / m.steps : null)));
      }
    }
    plans.push({ id: 'cores', title: 'The cores over a session',
      note: 'the mean over the sessions; here nothing refills them, the game would with food and sleep',
      x: { min: 0, max: settledEnd(xs, data.slice(1), 100, hours), title: 'time of play (h:mm)', format: hmm, sync: 'play',
        readout: hoursReadout },
      y: { min: 0, max: 100, title: 'core', readout: (v) => number(v, 0) }, series, data });
  }

  // When the first pass-out came: the share of sessions in each stretch of play.
  {
    const histogram = run(sets[0]).firstPassOutHistogram;
    const binHours = histogram.binMinutes / 60;
    const xs = histogram.sessions.map((c, bin) => bin * binHours).concat([histogram.sessions.length * binHours]);
    const series = [], data = [xs];
    let highest = 1;
    for (const name of sets) {
      const h = run(name).firstPassOutHistogram;
      const total = Math.max(state.sets[name].result.preview.options.sessions, 1);
      const shares = h.sessions.map((count) => 100 * count / total).concat([0]);
      for (const share of shares) highest = Math.max(highest, share);
      series.push({ label: label(name), color: COLORS[name], dash: DASHES[name], steps: true });
      data.push(shares);
    }
    const top = niceCeil(highest * 1.05);
    plans.push({ id: 'first-pass-out', title: 'When the first pass-out came',
      note: `the share of sessions whose first pass-out came in each ${histogram.binMinutes} minutes of play`,
      x: { min: 0, max: settledEnd(xs, data.slice(1), top, hours), title: 'time of play (h:mm)', format: hmm, sync: 'play',
        readout: (v) => `${hmm(v)} to ${hmm(v + binHours)} of play, ${inGame(v)}` },
      y: { min: 0, max: top, title: 'sessions', format: (t) => `${t}%`, readout: (v) => `${number(v)}%` },
      series, data });
  }
  // One time axis for the three charts over time of play (the cores, the heavy blinks of each hour and
  // the first pass-out): the longest of their ends, so that one place on the screen is one time of play
  // on each; they share one cursor, by time of play, and are marked with the moments.
  const overPlay = plans.filter((plan) => plan.x.sync === 'play');
  const end = Math.max(...overPlay.map((plan) => plan.x.max));
  const marks = playMarks(sets);
  for (const plan of overPlay) {
    plan.x.max = end;
    plan.marks = marks;
  }
  return plans;
}

function renderCharts(sets) {
  const plans = chartPlans(sets);
  Charts.keepOnly(plans.map((plan) => plan.id));
  Charts.drawAll($('charts'), plans);
}

// What the simulated sessions leave out, in the player's terms.
const NOT_MODELLED = 'What the simulated sessions leave out: eating, drinking, tonics and sleep, which refill ' +
  'the cores in the game (here they only fall); sleeping, which starts the count again; and saved games: each ' +
  'session starts fully rested.';

export function render() {
  const sets = shownSets();
  showFileBox();
  if (sets.length === 0) return;
  if (sets.includes('A')) renderAnswer(sets);
  renderPresetTiles();
  renderMoments(sets);
  renderCharts(sets);
  writeText($('not-modelled'), NOT_MODELLED);
}

export function showStatus() {
  const parts = [];
  for (const name of ['A', 'B']) {
    const set = state.sets[name];
    if (!set) continue;
    const computing = state.changedAt[name] !== undefined;
    const shown = set.shown ? `figures from ${number(set.shown, 0)} simulated sessions of ${state.hours} hours` : '';
    parts.push(`${labelOf(name)}: ${computing ? 'working them out…' : shown}` +
      `${!computing && set.shown < MOST_SESSIONS ? ', more on the way' : ''}`);
  }
  // Written only when it changes: each write lays the line out again, and is read out.
  const text = parts.join(' · ');
  if ($('status').className !== '') $('status').className = '';
  writeText($('status'), text);
}

export function showError(text) {
  $('status').className = 'error';
  $('status').textContent = text;
}
