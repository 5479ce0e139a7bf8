// Parses a CSS file with css-tree (positions on) a number of times after one warm-up run
// and prints the mean milliseconds per parse. Arguments: file, runs, node_modules folder.
'use strict';
const path = require('path');
const fs = require('fs');
const [file, runsText, modules] = process.argv.slice(2);
const csstree = require(path.join(modules, 'css-tree'));
const text = fs.readFileSync(file, 'latin1');
const runs = Math.max(1, Number(runsText) || 1);
csstree.parse(text, { positions: true });
const start = process.hrtime.bigint();
for (let i = 0; i < runs; ++i) csstree.parse(text, { positions: true });
const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
console.log((elapsed / runs).toFixed(3));
