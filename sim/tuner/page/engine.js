// The page's side of the engine: requests to the Web Worker, and its answers
// put into the sets and drawn.

import { worker } from './boot.js';
import { $, FIELDS, FIRST_SESSIONS, MORE_SESSIONS, MOST_SESSIONS, REFINED_DRAW_MS, state, valuesKey } from './state.js';
import { keepEdits } from './kept.js';
import { render, showError, showStatus } from './figures.js';
import { start } from './start.js';

// The worker itself is made first of all, by boot.js.
let nextId = 1;
const waiting = new Map();  // open requests by id

function ask(request) {
  request.id = nextId++;
  worker.postMessage(request, request.bytes ? [request.bytes] : []);
  return request.id;
}

export function openBytes(bytes) {
  return new Promise((resolve, reject) => {
    waiting.set(ask({ kind: 'open', bytes, sessions: 0, maxSessions: 0 }), { resolve, reject });
  });
}

// The file to save for these values: the opened file's bytes edited, or, with none, the shipped layout.
export function savedFile(values, bytes) {
  return new Promise((resolve, reject) => {
    waiting.set(ask({ kind: 'save', bytes, values, sessions: 0, maxSessions: 0 }), { resolve, reject });
  });
}

export function evaluate(setName) {
  const set = state.sets[setName];
  if (!set) return;
  set.generation += 1;
  state.changedAt[setName] = performance.now();
  ask({ kind: 'evaluate', set: setName, generation: set.generation, values: set.values, hours: state.hours,
    seed: 1, sessions: FIRST_SESSIONS, moreSessions: MORE_SESSIONS, maxSessions: MOST_SESSIONS });
  if (setName === 'A') {
    keepEdits();
    drawAhead(set);
  }
  showStatus();
}

// Figures the worker played ahead of A, by values and hours: the values a
// single step of a slider gives, either side of the setting the player has
// the focus on or moved last, asked once A's figures are refined. A step
// taken to them is drawn at once, in the frame that moves the slider.
const ahead = new Map();
const aheadKey = (values, hours) => `${valuesKey(values)}/${hours}`;
window.tunerAhead = ahead;  // read by the browser tests

export function askAhead() {
  const A = state.sets.A;
  ahead.clear();
  const focused = document.activeElement && document.activeElement.dataset ? document.activeElement.dataset.key : null;
  const key = FIELDS[focused] && !FIELDS[focused].kind ? focused : state.lastKey;
  if (!key || FIELDS[key].kind || !A.values || A.shown < MOST_SESSIONS || state.changedAt.A !== undefined) return;
  const slider = $(`slider-${key}`);
  const steps = [A.values[key] - 1, A.values[key] + 1]
    .filter((value) => value >= Number(slider.min) && value <= Number(slider.max))
    .map((value) => Object.assign({}, A.values, { [key]: value }));
  if (steps.length > 0) ask({ kind: 'ahead', steps, hours: state.hours, seed: 1, sessions: FIRST_SESSIONS });
}

// The worker's answer of as many sessions for these values has the same
// figures: it is not drawn again.
function drawAhead(A) {
  const figures = ahead.get(aheadKey(A.values, state.hours));
  if (!figures) return;
  A.drawnAhead = A.generation;
  show('A', figures, FIRST_SESSIONS, null);
}

// A set's figures shown: a change's first drawn at once, and the time from
// the change to them kept; its refinements drawn at most every
// REFINED_DRAW_MS and at the last, so that drawing them takes little of a
// core the next change's figures may need.
function show(setName, answer, sessions, engineMs) {
  const set = state.sets[setName];
  set.result = answer;
  set.shown = sessions;
  const refinement = sessions > FIRST_SESSIONS && sessions < MOST_SESSIONS;
  if (!refinement || performance.now() - state.drawnAt >= REFINED_DRAW_MS) {
    state.drawnAt = performance.now();
    render();
  }
  if (sessions === FIRST_SESSIONS && state.changedAt[setName] !== undefined) {
    const ms = performance.now() - state.changedAt[setName];
    delete state.changedAt[setName];
    state.timings.push(Object.assign({ ms, engineMs, sessions, set: setName, brief: answer.brief },
      engineMs === null ? { ahead: true } : {}));
  }
}

// Calls back once, when the next frame is painted or after FIRST_PAINT_WAIT_MS,
// whichever comes first (a hidden tab paints no frames).
const FIRST_PAINT_WAIT_MS = 250;
function afterPaint(then) {
  let called = false;
  const once = () => { if (!called) { called = true; then(); } };
  requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, FIRST_PAINT_WAIT_MS);
}

// The engine's answer: JSON text, or already an object.
const answerOf = (message) => (typeof message.answer === 'string' ? JSON.parse(message.answer) : message.answer);

worker.onmessage = (event) => {
  const message = event.data;
  if (message.kind === 'ready') {
    if (message.error) return showError(message.error);
    return start();
  }
  if (message.kind === 'ahead') {
    // Of the hours still shown only; an engine that failed says so at the next change.
    if (!message.error && message.hours === state.hours) {
      ahead.set(aheadKey(message.values, message.hours), answerOf(message));
    }
    return;
  }
  if (message.kind === 'open' || message.kind === 'save') {
    const promise = waiting.get(message.id);
    waiting.delete(message.id);
    if (!promise) return;
    if (message.error) return promise.reject(new Error(message.error));
    const answer = answerOf(message);
    return answer.error ? promise.reject(new Error(answer.error)) : promise.resolve(answer);
  }
  // The worker waits after the very first figures, and to refine a change's
  // first figures, until they are on the screen (or, in a tab not shown, a
  // moment), whether they are drawn or not.
  if (message.first) afterPaint(() => worker.postMessage({ kind: 'painted' }));
  const set = state.sets[message.set];
  if (!set || message.generation !== set.generation) return;  // an answer to values since changed
  if (message.error) return showError(message.error);
  if (set.drawnAhead === message.generation && message.sessions === FIRST_SESSIONS) return showStatus();
  const answer = answerOf(message);
  if (answer.error) return showError(answer.error);
  show(message.set, answer, message.sessions, message.ms);
  if (message.set === 'A' && message.sessions >= MOST_SESSIONS) askAhead();
  showStatus();
};
// A slider given the focus once the figures are refined: its steps are played ahead.
document.addEventListener('focusin', (event) => {
  if (event.target.type === 'range') askAhead();
});
worker.onerror = (event) => showError('the engine stopped: ' + (event.message || 'unknown error') + '; reload the page');
