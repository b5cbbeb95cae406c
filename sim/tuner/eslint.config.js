// ESLint over the page's JavaScript: its recommended rules, with the globals
// of the window for the page's modules and of a Web Worker for the worker.
// Each module imports what it uses from the module that declares it, so a
// name nobody declares or imports is an error, and so is one declared and
// never read.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    files: ['page/*.js'],
    ignores: ['page/worker.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: globals.browser },
    rules: {
      // The page's own escape() for HTML stands in for the browser's old URL escape(), which it never uses.
      'no-redeclare': ['error', { builtinGlobals: false }],
    },
  },
  {
    files: ['page/worker.js'],
    // TorporlineEngine: the WebAssembly module's loader, put before this script in the worker.
    languageOptions: { ecmaVersion: 2022, sourceType: 'module',
      globals: { ...globals.worker, TorporlineEngine: 'readonly' } },
  },
];
