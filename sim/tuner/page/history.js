// Undo and redo over set A's values.

import { $, same, state } from './state.js';
import { evaluate } from './engine.js';
import { showValues } from './fields.js';
import { refreshCompareWithA } from './sets.js';

export function commit() {
  const values = state.sets.A.values;
  if (state.at >= 0 && same(state.history[state.at], values)) return;
  state.history.splice(state.at + 1);
  state.history.push(values);
  state.at = state.history.length - 1;
  showHistory();
}

export function stepHistory(by) {
  const at = state.at + by;
  if (at < 0 || at >= state.history.length) return;
  state.at = at;
  state.sets.A.values = state.history[at];
  showValues();
  evaluate('A');
  refreshCompareWithA();
  showHistory();
}

export function showHistory() {
  $('undo').disabled = state.at <= 0;
  $('redo').disabled = state.at >= state.history.length - 1;
}
