// ESLint over the page's JavaScript: its recommended rules, with the globals
// of the window for the page's scripts and of a Web Worker for the worker.
// The page joins its scripts into one document, so a name one script defines
// is a global another reads: each such name is declared here, once.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    files: ['page/*.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'script', globals: globals.browser },
  },
  {
    files: ['page/charts.js'],
    // Charts is what this script gives the page: ui.js draws with it.
    rules: { 'no-unused-vars': ['error', { varsIgnorePattern: '^Charts$' }] },
  },
  {
    files: ['page/ui.js'],
    languageOptions: { globals: { Charts: 'readonly' } },
    // The page's own escape() for HTML stands in for the browser's old URL escape(), which it never uses.
    rules: { 'no-redeclare': ['error', { builtinGlobals: false }] },
  },
  {
    files: ['page/worker.js'],
    // TorporlineEngine: the WebAssembly module's loader, put before this script in the worker.
    languageOptions: { globals: { ...globals.worker, TorporlineEngine: 'readonly' } },
  },
];
