// The page's worker: it runs the engine (the plug-in's code and the
// simulator's engine as WebAssembly, defined above this script as
// TorporlineEngine) off the page's main thread, so the page never freezes.
// Requests are served one per turn of the worker's event loop, so a newer
// request can replace an older one of the same set still waiting; once a set
// is shown, more sessions refine its figures, a few at a time, while
// nothing else waits.
let engine = null;
let failed = null;
const queue = [];
let scheduled = false;
let warm = false;  // whether the engine has played any session yet
// After the very first figures, the worker waits until the page says they
// are painted: on one core, sessions played meanwhile would take the time the
// page needs to draw them. After a change's first figures it waits the same
// way to refine them, though never to answer the next change.
let holding = false;
let holdingRefinements = false;

function schedule() {
  if (scheduled || holding || !engine || queue.length === 0) return;
  if (holdingRefinements && queue.every((request) => request.refine || request.kind === 'ahead')) return;
  scheduled = true;
  // A message to itself, not a timeout: a chain of timeouts waits at least 4 ms a turn.
  turns.port2.postMessage(null);
}
// The worker's own turns: one request each, after whatever messages came meanwhile.
const turns = new MessageChannel();
turns.port1.onmessage = () => serveOne();

// What the engine's records leave out, asked once: the settings' keys and
// defaults, the figures' places, the preview's fixed words, and the names of
// the records' fields in their order.
let layout = null;
// Each record's fields by name, as their places in it, and its length.
let places = null;

function placesOf(names) {
  const of = { length: names.length };
  names.forEach((name, i) => { of[name] = i; });
  return of;
}
const utf8 = new TextDecoder();

function text(pointer) {
  const heap = engine.HEAPU8;
  let end = pointer;
  while (heap[end] !== 0) ++end;
  return utf8.decode(heap.subarray(pointer, end));
}

// An opened file's answer, by its bytes: the same file opened again (a
// preset, a file opened twice) is not checked again.
const opened = new Map();
const OPENED_KEPT = 8;

function openFile(bytes) {
  const key = new TextDecoder('latin1').decode(bytes);
  let answer = opened.get(key);
  if (answer === undefined) {
    const pointer = engine._malloc(Math.max(bytes.length, 1));
    try {
      engine.HEAPU8.set(bytes, pointer);
      answer = decodeOpened(records(engine._tunerOpen(pointer, bytes.length)));
      if (answer.check.findings && answer.check.findings.some((finding) => LEAVES_LINES_UNREAD.has(finding.kind))) {
        withConsequences(answer.check, pointer, bytes.length);
      }
    } finally {
      engine._free(pointer);
    }
    if (opened.size >= OPENED_KEPT) opened.delete(opened.keys().next().value);
  }
  opened.delete(key);
  opened.set(key, answer);  // the most recent last
  return answer;
}

// The kinds of finding that leave other lines unread, the only ones worth
// the second check: a file of many other findings opens at the cost of one.
const LEAVES_LINES_UNREAD = new Set(['not-a-header', 'unknown-section', 'repeated-section',
  'repeated-section-of-other-keys', 'byte-order-mark', 'byte-order-mark-before-header']);

// What each finding of an opened file leaves unread (the keys under a header
// lacking its "]"), from the check's own document, which has them: the
// records carry the findings alone. Matched by place, as both list the
// findings in the check's order.
function withConsequences(check, pointer, length) {
  const whole = JSON.parse(text(engine._tunerOpenedCheck(pointer, length)));
  const full = whole.check && Array.isArray(whole.check.findings) ? whole.check.findings : [];
  check.findings.forEach((finding, i) => {
    const same = full[i];
    if (same && same.kind === finding.kind && (same.line || 0) === (finding.line || 0) && Array.isArray(same.consequences)) {
      finding.consequences = same.consequences;
    }
  });
}

// The four words of an answer's place: its numbers and its text, read after
// the call, since the memory may have grown during it.
function records(place) {
  const [numbers, count, bytes, length] = engine.HEAPU32.subarray(place >> 2, (place >> 2) + 4);
  return { numbers: engine.HEAPF64.subarray(numbers >> 3, (numbers >> 3) + count),
    bytes: engine.HEAPU8.subarray(bytes, bytes + length) };
}

// The opened file's values and the check's document, its findings rebuilt
// from their numbers and the table of their texts, as the JSON has them.
function decodeOpened({ numbers, bytes }) {
  let at = 0;
  const next = () => numbers[at++];
  const F = places.finding;
  const problems = next(), notes = next();
  const settings = {};
  for (const setting of layout.settings) {
    const value = next();
    settings[setting.key] = setting.switch ? value !== 0 : value;
  }
  const findingsAt = at;
  // The table of texts lies at the end: its count last, its lengths before.
  const count = numbers[numbers.length - 1];
  const lengths = numbers.subarray(numbers.length - 1 - count, numbers.length - 1);
  // The document and the table as one string, cut by the texts' lengths from its end.
  const whole = utf8.decode(bytes);
  let textsAt = whole.length;
  for (const length of lengths) textsAt -= length;
  const check = JSON.parse(whole.slice(0, textsAt));
  const texts = new Array(count);
  for (let i = 0; i < count; ++i) {
    texts[i] = whole.slice(textsAt, textsAt + lengths[i]);
    textsAt += lengths[i];
  }
  if (Array.isArray(check.findings)) {
    check.problems = problems;
    check.notes = notes;
    at = findingsAt;
    const findings = new Array(next());
    for (let i = 0; i < findings.length; ++i) {
      const f = at;
      at += F.length;
      const finding = { kind: texts[numbers[f + F.kind]], severity: numbers[f + F.note] === 0 ? 'problem' : 'note',
        file: numbers[f + F.stateFile] === 0 ? 'settings' : 'state' };
      if (numbers[f + F.section] >= 0) finding.section = texts[numbers[f + F.section]];
      if (numbers[f + F.key] >= 0) finding.key = texts[numbers[f + F.key]];
      if (numbers[f + F.line] > 0) finding.line = numbers[f + F.line];
      finding.message = texts[numbers[f + F.message]];
      finding.fix = texts[numbers[f + F.fix]];
      if (numbers[f + F.suggestion] >= 0) finding.suggestion = texts[numbers[f + F.suggestion]];
      const alternatives = numbers[f + F.alternatives];
      if (alternatives > 0) {
        finding.alternatives = new Array(alternatives);
        for (let j = 0; j < alternatives; ++j) finding.alternatives[j] = texts[next()];
      }
      findings[i] = finding;
    }
    check.findings = findings;
  }
  return { settings, check };
}

// The page's values as the plug-in's 32-bit words; a reason when one is not.
function valuesInto(values, words) {
  for (let i = 0; i < layout.settings.length; ++i) {
    const setting = layout.settings[i];
    let value = values ? values[setting.key] : undefined;
    if (value === undefined) value = setting.default;
    else if (typeof value === 'boolean') value = value ? 1 : 0;
    else if (typeof value !== 'number' || !Number.isInteger(value)) return `${setting.key} is not a whole number`;
    else if (value < -2147483648 || value > 2147483647)
      return `${setting.key} is outside the 32-bit range the plug-in reads`;
    words[i] = value;
  }
  return null;
}

// A JSON pointer's place in an object, made as the preview's JSON makes it.
function put(object, pointer, value) {
  const names = pointer.split('/').slice(1);
  for (let i = 0; i < names.length - 1; ++i) object = object[names[i]] || (object[names[i]] = {});
  object[names[names.length - 1]] = value;
}

// The checks of the engine's sets' last files, by set: an answer without one has the same file.
const lastCheck = {};

// The engine's sets: the page's A and B each play in one, and two more hold
// the figures played ahead of A, the values a single step of the setting
// last moved would give. When A's values are those a set ahead played, the
// two trade places, and A's figures go on from the sessions played ahead.
const setOf = { A: 0, B: 1 };
let setsAhead = [2, 3];
const playedIn = [null, null, null, null];  // by engine set: the values, hours and seed it last played
const playedKey = (words, request) => `${words.join(',')}/${request.hours}/${request.seed}`;

// The engine's records turned into the objects the preview's JSON would
// parse to, keys in the same order, numbers the same doubles.
function decode(set, numbers, bytes) {
  let at = 0;
  const next = () => numbers[at++];
  // Where the next record of these fields starts: its numbers are read by their places from there.
  const record = (fields) => { const start = at; at += fields.length; return start; };
  const { answer: A, spread: S, chance: C, minute: M } = places;
  if (next() !== 0) return { error: utf8.decode(bytes) };
  const head = record(A);
  const options = { sessions: numbers[head + A.sessions], hours: numbers[head + A.hours], seed: numbers[head + A.seed],
    startMinutesAwake: numbers[head + A.startMinutesAwake] };
  options.sleepEvery = numbers[head + A.sleepEveryHours] > 0 ?
    { awakeMinuteSteps: numbers[head + A.sleepEveryHours] * 60, asleepMinuteSteps: numbers[head + A.sleepMinutes] } : null;
  options.busyFraction = numbers[head + A.busyFraction];
  const speed = { seconds: numbers[head + A.seconds], processes: numbers[head + A.processes] };
  const countAfterPassOut = numbers[head + A.countAfterPassOut];
  const fileLength = numbers[head + A.fileLength], checkLength = numbers[head + A.checkLength], briefCount = numbers[head + A.briefCount];
  const settings = () => {
    const values = {};
    for (const setting of layout.settings) {
      const value = next();
      values[setting.key] = setting.switch ? value !== 0 : value;
    }
    return values;
  };
  const read = settings();
  const run = { settingsFile: layout.settingsFile, settingsFound: true, settings: settings(), countAfterPassOut };
  // The JSON documents write a figure that is no number as null.
  const finite = (value) => (Number.isFinite(value) ? value : null);
  const spread = () => {
    const s = record(S);
    const out = numbers[s + S.sessions] > 0 ? { mean: finite(numbers[s + S.mean]), p10: finite(numbers[s + S.p10]), p50: finite(numbers[s + S.p50]),
      p90: finite(numbers[s + S.p90]) } : {};
    out.sessions = numbers[s + S.sessions];
    return out;
  };
  const figures = {};
  for (const key of layout.figures) {
    const value = spread();
    const without = next();
    if (without >= 0) value.sessionsWithout = without;
    put(figures, key, value);
  }
  run.figures = figures;
  const byHour = new Array(next());
  for (let i = 0; i < byHour.length; ++i) byHour[i] = spread();
  run.heavyBlinksByHour = byHour;
  const chances = new Array(next());
  for (let i = 0; i < chances.length; ++i) {
    const c = record(C);
    chances[i] = { minutesAwake: numbers[c + C.minutesAwake],
      heavyBlink: { tries: numbers[c + C.blinkTries], hits: numbers[c + C.blinks], exact: finite(numbers[c + C.blinkChance]) },
      passOut: { tries: numbers[c + C.passOutTries], hits: numbers[c + C.passOuts], exact: finite(numbers[c + C.passOutChance]) } };
  }
  run.chanceByMinutesAwake = chances;
  const minutes = new Array(next());
  for (let i = 0; i < minutes.length; ++i) {
    const m = record(M);
    minutes[i] = { minute: i, steps: numbers[m + M.steps], heavyBlinks: numbers[m + M.heavyBlinks], passOuts: numbers[m + M.passOuts],
      coreSum: [numbers[m + M.healthCoreSum], numbers[m + M.staminaCoreSum], numbers[m + M.deadEyeCoreSum]] };
  }
  run.byMinuteOfPlay = minutes;
  const binMinutes = next();
  const bins = new Array(next());
  for (let i = 0; i < bins.length; ++i) bins[i] = next();
  run.firstPassOutHistogram = { binMinutes, sessions: bins };
  run.minuteSteps = numbers[head + A.minuteSteps];
  run.gameErrors = numbers[head + A.gameErrors];

  const file = utf8.decode(bytes.subarray(0, fileLength));
  if (checkLength > 0) lastCheck[set] = JSON.parse(utf8.decode(bytes.subarray(fileLength, fileLength + checkLength)));
  const brief = briefCount > 0 ? utf8.decode(bytes.subarray(fileLength + checkLength)).split('\n', briefCount) : [];
  const preview = { schemaVersion: layout.schemaVersion, version: layout.version, options, runs: [run],
    notModelled: layout.notModelled, speed };
  return { file, settings: read, check: lastCheck[set], brief, preview };
}

// The engine's words for the values of its next call.
const engineValues = () => engine.HEAP32.subarray(engine._tunerValues() >> 2,
  (engine._tunerValues() >> 2) + layout.settings.length);

// The file a Save gives: the opened file's bytes (none: the shipped layout) with these values.
function saveFile(request) {
  const words = engineValues();
  const failure = valuesInto(request.values, words);
  if (failure) return { error: failure };
  const bytes = request.bytes ? new Uint8Array(request.bytes) : new Uint8Array(0);
  const pointer = engine._malloc(Math.max(bytes.length, 1));
  try {
    engine.HEAPU8.set(bytes, pointer);
    return JSON.parse(text(engine._tunerSave(pointer, request.bytes ? bytes.length : -1)));
  } finally {
    engine._free(pointer);
  }
}

function evaluate(request) {
  if (request.set !== 'A' && request.set !== 'B') return { error: `there is no set ${request.set}: the page has A and B` };
  const words = engineValues();
  const failure = valuesInto(request.values, words);
  if (failure) return { error: failure };
  const key = playedKey(words, request);
  if (request.set === 'A' && playedIn[setOf.A] !== key) {
    const ahead = setsAhead.find((set) => playedIn[set] === key);
    if (ahead !== undefined) {
      setsAhead = setsAhead.map((set) => (set === ahead ? setOf.A : set));
      setOf.A = ahead;
    }
  }
  return play(setOf[request.set], key, request);
}

// The figures of the values in tunerValues() played in one of the engine's sets.
function play(set, key, request) {
  playedIn[set] = key;
  const answer = records(engine._tunerEvaluate(set, request.sessions, request.hours, request.seed));
  return decode(set, answer.numbers, answer.bytes);
}

// Figures played ahead of A, one step a turn: each in the set ahead that
// played the same values last, else in one holding none of the other
// values asked; the next step waits for a later turn.
function playAhead(request) {
  const keys = request.steps.map((values) => {
    const words = new Int32Array(layout.settings.length);
    return valuesInto(values, words) ? null : playedKey(words, request);
  });
  const values = request.steps.shift(), key = keys.shift();
  if (request.steps.length > 0) queue.push(request);
  if (key === null) return null;
  const set = setsAhead.find((one) => playedIn[one] === key) ?? setsAhead.find((one) => !keys.includes(playedIn[one]));
  if (set === undefined) return null;
  valuesInto(values, engineValues());
  return { values, figures: play(set, key, request) };
}

function serveOne() {
  scheduled = false;
  // What the player asked for first; refinements only when nothing else waits, and figures ahead last.
  let index = queue.findIndex((request) => !request.refine && request.kind !== 'ahead');
  if (index < 0) index = queue.findIndex((request) => request.refine);
  if (index < 0) index = 0;
  const request = queue.splice(index, 1)[0];
  // The very first figures are of as many sessions as any change's: the
  // browser compiles the module's code as it first runs, a function at a
  // time, so that fewer sessions first would only cost a second draw.
  const cold = request.kind === 'evaluate' && !warm;
  if (cold) warm = true;
  const started = performance.now();
  let answer = null;
  let error = null;
  try {
    answer = request.kind === 'open' ? openFile(new Uint8Array(request.bytes)) :
      request.kind === 'save' ? saveFile(request) : request.kind === 'ahead' ? playAhead(request) : evaluate(request);
  } catch (caught) {
    error = String(caught && caught.message ? caught.message : caught);
  }
  if (request.kind === 'ahead') {
    // Sent only when there are figures: values the engine refuses are not played ahead.
    if (answer && !error && !answer.figures.error) {
      postMessage({ kind: 'ahead', values: answer.values, hours: request.hours, sessions: request.sessions,
        answer: answer.figures, ms: performance.now() - started });
    }
    schedule();
    return;
  }
  // `first`: figures the page tells the worker it has painted.
  const first = cold || (request.kind === 'evaluate' && !request.refine && !error);
  postMessage({ kind: request.kind, id: request.id, set: request.set, generation: request.generation,
    sessions: request.sessions, answer, error, ms: performance.now() - started, first });
  if (cold) holding = true;
  else if (first) holdingRefinements = true;
  // The engine adds only the sessions not yet played, so each step costs about the first one.
  const next = Math.min(request.sessions + request.moreSessions, request.maxSessions);
  if (!error && request.kind === 'evaluate' && next > request.sessions &&
      !queue.some((waiting) => waiting.kind === 'evaluate' && waiting.set === request.set)) {
    queue.push(Object.assign({}, request, { sessions: next, refine: true }));
  }
  schedule();
}

onmessage = (event) => {
  const request = event.data;
  if (failed) {
    postMessage({ kind: request.kind, id: request.id, set: request.set, generation: request.generation, error: failed });
    return;
  }
  // A newer evaluation of a set replaces any still waiting, refinements too;
  // figures asked ahead of A give way to A's next values, and to newer ones asked ahead.
  const replaced = (waiting) => (request.kind === 'evaluate' && waiting.kind === 'evaluate' && waiting.set === request.set) ||
    (waiting.kind === 'ahead' && (request.kind === 'ahead' || (request.kind === 'evaluate' && request.set === 'A')));
  for (let i = queue.length - 1; i >= 0; --i)
    if (replaced(queue[i])) queue.splice(i, 1);
  if (request.kind === 'painted') {
    holding = false;
    holdingRefinements = false;
    schedule();
    return;
  }
  if (request.kind === 'forget') {
    for (let i = queue.length - 1; i >= 0; --i)
      if (queue[i].set === request.set) queue.splice(i, 1);
    return;
  }
  queue.push(request);
  schedule();
};

TorporlineEngine().then((module) => {
  engine = module;
  layout = JSON.parse(text(engine._tunerLayout()));
  places = Object.fromEntries(Object.entries(layout.records).map(([name, fields]) => [name, placesOf(fields)]));
  postMessage({ kind: 'ready' });
  schedule();
}, (caught) => {
  failed = 'the engine did not start: ' + String(caught);
  postMessage({ kind: 'ready', error: failed });
});
