// The engine's worker, made before anything else of the page runs: the entry
// (start.js) imports this module first, so the worker starts the engine's
// module while the other modules set the page up. What the worker says
// before the page listens is kept here and handed on by the start.

export const worker = new Worker(URL.createObjectURL(new Blob([document.getElementById('engine-script').textContent, '\n',
  document.getElementById('worker-script').textContent], { type: 'text/javascript' })));
export const workerSaidEarly = [];
worker.onmessage = (event) => workerSaidEarly.push(event);
