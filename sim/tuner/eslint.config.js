// ESLint over the page's JavaScript: its recommended rules, with the globals
// of the window for the page's scripts and of a Web Worker for the worker.
// The page joins its scripts into one document (page.cmake's PAGE_SCRIPTS,
// in order), so a name one script declares at its top level is a global the
// others read: those names are found here, in the scripts themselves, so
// that a name no script declares is still an error, and so is a local
// variable nobody reads.
'use strict';

const fs = require('fs');
const path = require('path');
const js = require('@eslint/js');
const globals = require('globals');

const PAGE = path.join(__dirname, 'page');
const pageScripts = fs.readdirSync(PAGE).filter((name) => name.endsWith('.js') && name !== 'worker.js');

// Top-level declarations start a line, unindented: `function f(`, `async function f(`,
// `const A = `, `let a = `, `const A = 1, B = 2` (each name of the line's list).
function topLevelNames(text) {
  const names = {};
  for (const line of text.split('\n')) {
    let match = /^(?:async\s+)?function\s*\*?\s*([A-Za-z_$][\w$]*)/.exec(line) || /^class\s+([A-Za-z_$][\w$]*)/.exec(line);
    if (match) {
      names[match[1]] = 'readonly';
      continue;
    }
    match = /^(const|let|var)\s+(.*)$/.exec(line);
    if (!match) continue;
    const kind = match[1] === 'const' ? 'readonly' : 'writable';
    // Names before '=' at the list's top level: `A = 1, B = 2`, and a destructured `{ a, b } =` left out.
    for (const part of match[2].split(/,(?![^([{]*[)\]}])/)) {
      const name = /^\s*([A-Za-z_$][\w$]*)\s*(=|;|$)/.exec(part);
      if (name) names[name[1]] = kind;
    }
  }
  return names;
}

const shared = {};
for (const name of pageScripts) Object.assign(shared, topLevelNames(fs.readFileSync(path.join(PAGE, name), 'utf8')));

module.exports = [
  js.configs.recommended,
  {
    files: ['page/*.js'],
    ignores: ['page/worker.js'],
    // uPlot: the chart library, put before the page's scripts.
    languageOptions: { ecmaVersion: 2022, sourceType: 'script',
      globals: { ...globals.browser, ...shared, uPlot: 'readonly' } },
    rules: {
      // A top-level name is for the other scripts; within a function every variable must be read.
      'no-unused-vars': ['error', { vars: 'local' }],
      // The page's own escape() for HTML stands in for the browser's old URL escape(), which it never uses;
      // the shared names are each declared once, in their own script.
      'no-redeclare': ['error', { builtinGlobals: false }],
    },
  },
  {
    files: ['page/worker.js'],
    // TorporlineEngine: the WebAssembly module's loader, put before this script in the worker.
    languageOptions: { ecmaVersion: 2022, sourceType: 'script',
      globals: { ...globals.worker, TorporlineEngine: 'readonly' } },
  },
];
