// The page's worker: it runs the engine (the plug-in's code and the
// simulator's engine as WebAssembly, defined above this script as
// TorporlineEngine) off the page's main thread, so the page never freezes.
// Requests are served one per turn of the worker's event loop, so a newer
// request can replace an older one of the same set still waiting; once a set
// is shown, more sessions refine its figures, a few at a time, while
// nothing else waits.
'use strict';

let engine = null;
let failed = null;
const queue = [];
let scheduled = false;

function schedule() {
  if (!scheduled && engine && queue.length > 0) {
    scheduled = true;
    setTimeout(serveOne, 0);
  }
}

function openFile(bytes) {
  const pointer = engine._malloc(Math.max(bytes.length, 1));
  try {
    engine.HEAPU8.set(bytes, pointer);
    return engine.ccall('tunerOpen', 'string', ['number', 'number'], [pointer, bytes.length]);
  } finally {
    engine._free(pointer);
  }
}

// The file a Save gives: the opened file's bytes (none: the shipped layout) with these values.
function saveFile(request) {
  const bytes = request.bytes ? new Uint8Array(request.bytes) : new Uint8Array(0);
  const pointer = engine._malloc(Math.max(bytes.length, 1));
  try {
    engine.HEAPU8.set(bytes, pointer);
    return engine.ccall('tunerSave', 'string', ['number', 'number', 'string'],
      [pointer, request.bytes ? bytes.length : -1, JSON.stringify(request.values)]);
  } finally {
    engine._free(pointer);
  }
}

function evaluate(request) {
  return engine.ccall('tunerEvaluate', 'string', ['string', 'string', 'number', 'number', 'number'],
    [request.set, JSON.stringify(request.values), request.sessions, request.hours, request.seed]);
}

function serveOne() {
  scheduled = false;
  // What the player asked for first; refinements only when nothing else waits.
  let index = queue.findIndex((request) => !request.refine);
  if (index < 0) index = 0;
  const request = queue.splice(index, 1)[0];
  const started = performance.now();
  let answer = null;
  let error = null;
  try {
    answer = request.kind === 'open' ? openFile(new Uint8Array(request.bytes)) :
      request.kind === 'save' ? saveFile(request) : evaluate(request);
  } catch (caught) {
    error = String(caught && caught.message ? caught.message : caught);
  }
  postMessage({ kind: request.kind, id: request.id, set: request.set, generation: request.generation,
    sessions: request.sessions, answer, error, ms: performance.now() - started });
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
  if (request.kind === 'evaluate') {
    // A newer evaluation of a set replaces any still waiting, refinements too.
    for (let i = queue.length - 1; i >= 0; --i)
      if (queue[i].kind === 'evaluate' && queue[i].set === request.set) queue.splice(i, 1);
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
  postMessage({ kind: 'ready' });
  schedule();
}, (caught) => {
  failed = 'the engine did not start: ' + String(caught);
  postMessage({ kind: 'ready', error: failed });
});
