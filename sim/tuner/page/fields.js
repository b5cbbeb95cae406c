// The settings' controls: built from the shipped file's layout, each change
// applied to set A.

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
