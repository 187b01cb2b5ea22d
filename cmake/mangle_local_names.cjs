// Gives the local variables and parameters of a script short names, as a minifier does, and changes
// nothing else: names at the script's top level, properties and strings stay as they are (the
// page's scripts reach the runtime only through the global Module), and a scope that calls eval
// keeps its names. It uses the parser and the printer emscripten itself runs on its output.
//
//   node mangle_local_names.cjs INPUT OUTPUT
//
// NODE_PATH must name the folder that holds acorn; EMSCRIPTEN_ROOT emscripten's folder.
'use strict';
const fs = require('fs');
const path = require('path');
const acorn = require('acorn');
const terser = require(path.join(process.env.EMSCRIPTEN_ROOT, 'third_party', 'terser', 'terser.js'));

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: node mangle_local_names.cjs INPUT OUTPUT');
  process.exit(2);
}
const tree = terser.AST_Node.from_mozilla_ast(acorn.parse(fs.readFileSync(input, 'utf8'), {ecmaVersion: 2020}));
const options = {toplevel: false, eval: false};
tree.figure_out_scope(options);
// Counts the characters of the script, so that the shortest names are made of the commonest ones
// (and sets up the alphabet the names are drawn from).
tree.compute_char_frequency(options);
tree.mangle_names(options);
// Written beside the output and renamed over it, so that the output is whole or as it was.
const partial = output + '.partial';
fs.writeFileSync(partial, tree.print_to_string({beautify: false}) + '\n');
fs.renameSync(partial, output);
