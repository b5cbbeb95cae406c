// The page's evaluation under node: the page's own engine (the WebAssembly
// build of torporline_tuner_engine, which the page's worker runs) asked for
// the figures of sessions x hours as the worker asks for them: the values
// (the defaults, from tunerLayout) in tunerValues()'s words, then
// tunerEvaluate, whose records the worker reads in place. Each evaluation
// plays all its sessions afresh (the
// seed alternates, so nothing played before is kept); the median of the runs
// is printed beside the target, and so is that of a one-session evaluation,
// what the call costs whatever it plays.
//   node tuner_evaluation.js ENGINE_JS SESSIONS HOURS RUNS TARGET_MS
'use strict';
const fs = require('fs');
const vm = require('vm');

const [enginePath, sessionsText, hoursText, runsText, targetText] = process.argv.slice(2);
const sessions = Number(sessionsText);
const hours = Number(hoursText);
const runs = Number(runsText);
const target = Number(targetText);

// Built for a worker: what it looks for of one is there.
globalThis.self = globalThis;
globalThis.location = { href: 'file:///engine.js' };
globalThis.importScripts = () => {};
vm.runInThisContext(fs.readFileSync(enginePath, 'utf8'), { filename: enginePath });

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function text(engine, pointer) {
  let end = pointer;
  while (engine.HEAPU8[end] !== 0) ++end;
  return new TextDecoder().decode(engine.HEAPU8.subarray(pointer, end));
}

function timeEvaluations(engine, count, sessionsEach) {
  const times = [];
  for (let run = 0; run < count; ++run) {
    const started = process.hrtime.bigint();
    const place = engine._tunerEvaluate(0, sessionsEach, hours, 1 + (run % 2));
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
    const [numbers] = engine.HEAPU32.subarray(place >> 2, (place >> 2) + 1);
    if (run === 0 && engine.HEAPF64[numbers >> 3] !== 0)
      throw new Error('no figures: the engine answered with a reason');
  }
  return median(times);
}

globalThis.TorporlineEngine().then((engine) => {
  const layout = JSON.parse(text(engine, engine._tunerLayout()));
  const words = engine.HEAP32.subarray(engine._tunerValues() >> 2, (engine._tunerValues() >> 2) + layout.settings.length);
  layout.settings.forEach((setting, i) => { words[i] = setting.default; });
  timeEvaluations(engine, 3, sessions);  // warm: compiled, memory grown
  const whole = timeEvaluations(engine, runs, sessions);
  const one = timeEvaluations(engine, runs, 1);
  const mark = whole > target ? '  above the target' : '';
  console.log(`${`the page's evaluation, ${sessions} sessions of ${hours} h (median of ${runs})`.padEnd(60)} ` +
    `${whole.toFixed(1).padStart(6)} ms   target at most ${target} ms${mark}`);
  console.log(`${'the same call for one session'.padEnd(60)} ${one.toFixed(1).padStart(6)} ms`);
});
