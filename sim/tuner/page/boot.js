// The engine's worker, made as soon as the engine's script is parsed: it
// starts the module while the charts' library and the page's own scripts are
// read. This is a script of its own, before them; what the worker says
// before the page listens is kept here and handed on by the start.
'use strict';

const worker = new Worker(URL.createObjectURL(new Blob([document.getElementById('engine-script').textContent, '\n',
  document.getElementById('worker-script').textContent], { type: 'text/javascript' })));
const workerSaidEarly = [];
worker.onmessage = (event) => workerSaidEarly.push(event);
