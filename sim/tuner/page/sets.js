// The sets: presets, opened files, the set compared with, and their names.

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
    const answer = await openBytes(bytes);
    loadA(file.name, answer.settings, { name: file.name, check: answer.check, values: answer.settings });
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
