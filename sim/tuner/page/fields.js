// The settings' controls: built from the shipped file's layout, each change
// applied to set A.

import { $, CLOCK_SCALE, FIELDS, INT32_MAX, INT32_MIN, KEYS, escape, layout, state } from './state.js';
import { evaluate } from './engine.js';
import { commit } from './history.js';
import { refreshCompareWithA } from './sets.js';
import { number } from './figures.js';

// A switch's help without the file's "on (1) or off (0)": the page shows a toggle.
const helpOf = (field, explain) => (field.kind ? explain.replace(/:? *(on \(1\) or off \(0\)|1 for Arthur, 0 for John)/, '')
  .replace(/\s+\./, '.') : explain);

export function buildFields() {
  const form = $('fields');
  const html = [];
  for (const group of layout) {
    html.push(`<fieldset><legend>[${escape(group.section)}]</legend>`);
    for (const { key, explain } of group.keys) {
      const field = FIELDS[key] || { unit: '', label: key };
      // The plain name first, the file's key as its caption; both name the controls, in the words shown.
      const named = `aria-labelledby="label-${key} key-${key}"`;
      html.push(`<div class="field" id="field-${key}"><div class="name"><span class="label" id="label-${key}">` +
        `${escape(field.label)}</span> <span class="key" id="key-${key}">${key}</span></div>` +
        `<div class="explain" id="explain-${key}">${escape(helpOf(field, explain))}` +
        `${field.zero ? ` <span class="zero">${escape(field.zero)}</span>` : ''}</div><div class="control">`);
      if (field.kind === 'switch') {
        html.push(`<label class="switch"><input type="checkbox" role="switch" id="input-${key}" data-key="${key}"` +
          ` ${named} aria-describedby="explain-${key}"><span id="state-${key}" aria-hidden="true"></span></label>`);
      } else if (field.kind === 'voice') {
        html.push(`<span class="voice" role="radiogroup" ${named} aria-describedby="explain-${key}">` +
          `<label><input type="radio" name="voice" value="1" id="input-${key}-arthur" data-key="${key}"> Arthur</label>` +
          `<label><input type="radio" name="voice" value="0" id="input-${key}-john" data-key="${key}"> John</label></span>`);
      } else {
        html.push(`<span class="slider"><input type="range" id="slider-${key}" data-key="${key}" min="${field.min}"` +
          ` max="${field.max}" step="1" aria-labelledby="label-${key} key-${key} slider-word" aria-describedby="explain-${key}">` +
          `<span class="default-mark" id="mark-${key}" aria-hidden="true"></span></span>` +
          `<input type="text" class="number" inputmode="numeric" spellcheck="false" id="input-${key}" data-key="${key}"` +
          ` ${named} aria-describedby="explain-${key} unit-${key} typed-${key}">` +
          `<span class="unit" id="unit-${key}"></span>`);
      }
      html.push(`<button type="button" class="reset-one" id="reset-${key}" data-reset="${key}"` +
        ` aria-describedby="label-${key}">Default</button></div>`);
      if (!field.kind) html.push(`<p class="typed" id="typed-${key}" aria-live="polite" hidden></p>`);
      html.push(`<div class="findings" id="findings-${key}"></div></div>`);
    }
    html.push('</fieldset>');
  }
  form.innerHTML = html.join('');

  form.insertAdjacentHTML('beforeend', '<span id="slider-word" hidden>on a slider</span>');
  // A setting back to its default, one press.
  form.addEventListener('click', (event) => {
    const key = event.target.dataset && event.target.dataset.reset;
    if (!key || !state.defaults) return;
    setValue(key, state.defaults[key], true, false);
  });
  form.addEventListener('input', (event) => {
    const key = event.target.dataset.key;
    if (!key) return;
    const field = FIELDS[key];
    let value;
    if (field.kind === 'switch') value = event.target.checked;
    else if (field.kind === 'voice') value = event.target.value === '1';
    else if (event.target.type === 'range') value = Number(event.target.value);
    else {
      const typed = typedReading(event.target.value);
      showTyped(key, typed);
      // Marked, and not applied: the value stays as it was before this typing
      // began (the last kept for undo), not what a prefix of the text gave.
      value = typed.whole ? typed.read : state.history[state.at][key];
    }
    setValue(key, value, event.target.type === 'checkbox' || event.target.type === 'radio', isTyped(event.target));
  });
  // A slider's drag, or a number typed, is one change for undo: kept when the control is left.
  form.addEventListener('change', (event) => {
    if (event.target.type === 'range' || isTyped(event.target)) commit();
  });
}

export const isTyped = (element) => element.classList.contains('number');

// What the plug-in reads from a value's text, as Windows' reader makes an
// integer of it: the first 29 characters; spaces and control characters
// skipped; one sign; "0x", "0o" or "0b" for base 16, 8 or 2; the digits up
// to the first that is not one; the low 32 bits of a longer number. An
// empty text is no value: the plug-in keeps the setting's default.
function iniIntegerOf(text) {
  text = text.slice(0, 29);
  let i = 0;
  while (i < text.length && text.charCodeAt(i) <= 32) ++i;
  let negative = false;
  if (text[i] === '+' || text[i] === '-') negative = text[i++] === '-';
  let base = 10;
  if (i + 1 < text.length && text[i] === '0') {
    base = { x: 16, o: 8, b: 2 }[text[i + 1]] || 10;
    if (base !== 10) i += 2;
  }
  let magnitude = 0;
  for (; i < text.length; ++i) {
    const digit = parseInt(text[i], 36);
    if (!(digit < base)) break;
    magnitude = (Math.imul(magnitude, base) + digit) >>> 0;
  }
  return (negative ? -magnitude : magnitude) | 0;
}

// A typed text: `whole` when it is a whole number in plain digits, the only
// text applied; `read`, what the plug-in would make of it.
function typedReading(text) {
  const trimmed = text.trim();
  return { text: trimmed, whole: /^[+-]?\d+$/.test(trimmed), empty: trimmed === '', read: iniIntegerOf(trimmed) };
}

// Beside a typed field: what the plug-in reads where that is not what was
// typed, and why a text was not applied.
function showTyped(key, typed) {
  const input = $(`input-${key}`), note = $(`typed-${key}`);
  let message = '', invalid = false;
  if (typed && typed.empty) {
    invalid = true;
    message = `Empty: not applied. In the file, the plug-in would use the default, ${state.defaults[key]}.`;
  } else if (typed && !typed.whole) {
    invalid = true;
    message = `Not a whole number: not applied. The plug-in would read it as ${typed.read}.`;
  } else if (typed && Number(typed.text) !== typed.read) {
    message = `The plug-in reads this as ${typed.read}: a number beyond ${INT32_MIN} to ${INT32_MAX} wraps round.`;
  }
  input.classList.toggle('invalid', invalid);
  if (invalid) input.setAttribute('aria-invalid', 'true'); else input.removeAttribute('aria-invalid');
  note.textContent = message;
  note.hidden = !message;
  note.classList.toggle('read', !invalid);
}

// `typed`: the value comes from the key's number field, which keeps its text as typed.
function setValue(key, value, keep, typed) {
  const A = state.sets.A;
  if (A.values[key] === value) return;
  state.lastKey = key;
  A.values = Object.assign({}, A.values, { [key]: value });
  // Asked before the field is drawn: the worker starts on the figures while this thread lays the field out.
  evaluate('A');
  showValues(typed ? key : undefined, key);
  if (keep) commit();
  refreshCompareWithA();
}

function hoursText(minutes) {
  const hours = minutes * CLOCK_SCALE / 60;
  return `${number(hours, 1)} in-game hours`;
}

// Puts the values of A into the controls; `except` is the key being typed
// into; `only`, when given, the one key that changed: the others stay as
// they are, so that the page lays out and paints only that field while the
// worker computes its figures.
export function showValues(except, only) {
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
      const low = Math.min(field.min, value), high = Math.max(field.max, value);
      slider.min = low;
      slider.max = high;
      slider.value = value;
      // The default's notch under the slider, where the thumb stands at that value.
      if (state.defaults) {
        const at = (Math.min(Math.max(state.defaults[key], low), high) - low) / Math.max(high - low, 1);
        $(`mark-${key}`).style.left = `calc(var(--thumb) / 2 + ${at} * (100% - var(--thumb)))`;
      }
      if (key !== except) {
        $(`input-${key}`).value = value;
        showTyped(key, null);
      }
      $(`unit-${key}`).textContent = field.hours ? `${field.unit} = ${hoursText(value)}` : field.unit;
    }
    const changed = state.defaults && state.defaults[key] !== value;
    $(`field-${key}`).classList.toggle('changed', !!changed);
    const reset = $(`reset-${key}`);
    reset.disabled = !changed;
    if (state.defaults) {
      const shown = typeof state.defaults[key] === 'boolean' ? (state.defaults[key] ? 'on' : 'off') : state.defaults[key];
      reset.textContent = `Default: ${key === 'ARTHUR_OR_JOHN' ? (state.defaults[key] ? 'Arthur' : 'John') : shown}`;
    }
  }
}
