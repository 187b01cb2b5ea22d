// The web build against a plain WebGL 2 page that draws the same picture with the same context
// attributes (bench/reference.html), in headless Chromium:
// - the frame rate, in paired rounds: each round opens one page, lets it draw a second, counts
//   its frames for SECONDS, closes it, then the other; the order alternates from round to round.
//   Capped (the browser's 60 frames a second) and uncapped (--disable-frame-rate-limit
//   --disable-gpu-vsync), each in a browser of its own. Goal: the page at least 0.95 of the plain
//   page uncapped.
// - the time from opening the page to its first frame, both pages, from the capped rounds, in a
//   browser whose GPU process is already up (one plain page is drawn before the rounds). Goal: at
//   most 1.1 of the plain page's.
// - the sizes of both pages' files, side by side. Goal: lumaveth.wasm + lumaveth.js at most
//   100 KB gzipped.
//   node bench.mjs SITE_FOLDER [ROUNDS [SECONDS [WIDTHxHEIGHT]]] [--capped | --uncapped] [--cores LIST]
// (6 rounds of 5 seconds at the shipped settings' 800 x 600 unless told; another size is given to
// the program as its data/init.txt, windowed, and to the plain page in its address.) --cores
// confines the browser to those cores with a cpuset cgroup (taskset cannot: SwiftShader's threads
// set their own affinity); where none can be made it says so and measures on all cores.
// --plain-unpreserved gives the plain page a canvas that does not keep its picture after each frame
// (the program's does).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {serve} from '../../web/server.mjs';
import {launch} from './browser.mjs';
import {confineToCores} from './cpuset.mjs';

const usage = 'usage: node bench.mjs SITE_FOLDER [ROUNDS [SECONDS [WIDTHxHEIGHT]]] [--capped | --uncapped] [--cores LIST] [--plain-unpreserved]';
const positional = [];
const options = {modes: ['capped', 'uncapped'], cores: null, preserve: true};
for (let i = 2; i < process.argv.length; ++i) {
  const argument = process.argv[i];
  if (argument === '--capped' || argument === '--uncapped') options.modes = [argument.slice(2)];
  else if (argument === '--cores' && i + 1 < process.argv.length) options.cores = process.argv[++i];
  else if (argument === '--plain-unpreserved') options.preserve = false;
  else if (argument.startsWith('--')) {
    console.error(usage);
    process.exit(2);
  } else positional.push(argument);
}
const [siteArgument, roundsArgument, secondsArgument, sizeArgument] = positional;
if (!siteArgument) {
  console.error(usage);
  process.exit(2);
}
const site = path.resolve(siteArgument);
const rounds = Number(roundsArgument || 6);
const seconds = Number(secondsArgument || 5);
const [width, height] = (sizeArgument || '800x600').split('x').map(Number);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const range = (values) => `${Math.min(...values).toFixed(3)} to ${Math.max(...values).toFixed(3)}`;
const modeArguments = {capped: [], uncapped: ['--disable-frame-rate-limit', '--disable-gpu-vsync']};
const stallFps = 10;

// One folder with the page, the plain page and the map the plain page loads: copies, since the
// server follows no link out of the folder it serves.
const root = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveth-bench-'));
for (const name of fs.readdirSync(site)) fs.cpSync(path.join(site, name), path.join(root, name), {recursive: true});
const here = path.dirname(new URL(import.meta.url).pathname);
const referenceFiles = ['reference.html', 'reference.js'];
for (const name of referenceFiles) fs.copyFileSync(path.join(here, 'bench', name), path.join(root, name));
const earthMap = path.resolve(here, '../../data/Earth.JPG');
fs.copyFileSync(earthMap, path.join(root, 'Earth.JPG'));

const pages = {
  lumaveth: {path: '', frames: () => window.lumavethPage && window.lumavethPage.frames,
             first: () => window.lumavethPage && window.lumavethPage.firstFrame},
  reference: {path: `reference.html?width=${width}&height=${height}${options.preserve ? '' : '&preserve=0'}`, frames: () => window.reference && window.reference.frames,
              first: () => window.reference && window.reference.firstFrame},
};

async function measure(browser, url, which, {count = true} = {}) {
  const page = await browser.newPage();
  try {
    if (which === 'lumaveth' && sizeArgument) {
      const settings = `width=${width}\nheight=${height}\ncolorbit=32\nfullscreen=n\n`;
      await page.evaluateOnNewDocument((settings) => {
        window.Module = {onRuntimeInitialized() { Module.FS.writeFile('/data/init.txt', settings); }};
      }, settings);
    }
    // Only the tab in front gets animation frames.
    await page.bringToFront();
    await page.goto(url + pages[which].path);
    const deadline = Date.now() + 30000;
    while (!(await page.evaluate(pages[which].frames))) {
      if (Date.now() > deadline) throw new Error(`${which}: no frame in 30 s`);
      await sleep(20);
    }
    const firstFrame = await page.evaluate(pages[which].first);
    if (!count) return {firstFrame};
    await sleep(1000);
    // The page's own clock at both ends: a slow answer of the page does not count as frames.
    const sample = () => page.evaluate((frames) => [eval(frames)(), performance.now(), document.visibilityState],
                                       `(${pages[which].frames})`);
    const [f0, t0] = await sample();
    await sleep(seconds * 1000);
    const [f1, t1, visibility] = await sample();
    return {fps: (f1 - f0) / ((t1 - t0) / 1000), firstFrame, visibility};
  } finally {
    await page.close();
  }
}

async function runMode(mode, url) {
  const {browser, close} = await launch({extraArgs: modeArguments[mode]});
  try {
    // The GPU process starts with the first WebGL context of the browser: a page drawn once
    // before the rounds, so that neither page's first frame carries it.
    await measure(browser, url, 'reference', {count: false});
    const results = {lumaveth: [], reference: []};
    console.log(`\n${mode}${mode === 'uncapped' ? ` (${modeArguments[mode].join(' ')})` : ' (60 frames a second)'}`);
    console.log('round  lumaveth fps  reference fps  ratio');
    for (let round = 0; round < rounds; ++round) {
      const order = round % 2 ? ['reference', 'lumaveth'] : ['lumaveth', 'reference'];
      const pair = {};
      for (const which of order) pair[which] = await measure(browser, url, which);
      results.lumaveth.push(pair.lumaveth);
      results.reference.push(pair.reference);
      const hidden = order.filter((which) => pair[which].visibility !== 'visible');
      console.log(`${String(round + 1).padStart(5)}  ${pair.lumaveth.fps.toFixed(1).padStart(12)}  ` +
                  `${pair.reference.fps.toFixed(1).padStart(13)}  ${(pair.lumaveth.fps / pair.reference.fps).toFixed(3)}` +
                  (hidden.length ? `  (${hidden.join(' and ')} not visible)` : ''));
    }
    // Uncapped, a page now and then stalls in this browser at a fraction of a frame a second for
    // the whole round (the plain page more often than the program; a canvas that keeps its picture
    // after each frame makes it likelier). Such a pair says nothing of the pages' rates: it is
    // counted and left out of the median.
    const stalled = (r) => mode === 'uncapped' && r.fps < stallFps;
    const kept = results.lumaveth.map((r, i) => i).filter((i) => !stalled(results.lumaveth[i]) &&
                                                                 !stalled(results.reference[i]));
    if (kept.length < rounds) {
      const count = (which) => results[which].filter(stalled).length;
      console.log(`stalled below ${stallFps} frames a second, pairs left out: lumaveth ${count('lumaveth')}, ` +
                  `reference ${count('reference')} of ${rounds}`);
    }
    if (kept.length === 0) return results;
    const ratios = kept.map((i) => results.lumaveth[i].fps / results.reference[i].fps);
    console.log(`median ${median(kept.map((i) => results.lumaveth[i].fps)).toFixed(1).padStart(12)}  ` +
                `${median(kept.map((i) => results.reference[i].fps)).toFixed(1).padStart(13)}  ` +
                `${median(ratios).toFixed(3)} (the pairs' ratios: median; ${range(ratios)})` +
                (mode === 'uncapped' ? `; goal at least 0.95: ${median(ratios) >= 0.95 ? 'met' : 'NOT met'}` : ''));
    return results;
  } finally {
    await close();
  }
}

function sizes(folder, names) {
  return names.map((name) => {
    const bytes = fs.readFileSync(path.join(folder, name));
    return {name, bytes: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length,
            brotli: zlib.brotliCompressSync(bytes, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length};
  });
}

function printSizes() {
  const kb = (n) => (n / 1000).toFixed(1);
  const row = (s) => `  ${s.name.padEnd(18)} ${String(s.bytes).padStart(8)} ${String(s.gzip).padStart(9)} ${String(s.brotli).padStart(8)}`;
  const sum = (list, name) => list.reduce((t, s) => ({name, bytes: t.bytes + s.bytes, gzip: t.gzip + s.gzip,
                                                      brotli: t.brotli + s.brotli}), {bytes: 0, gzip: 0, brotli: 0});
  const page = sizes(site, fs.readdirSync(site, {recursive: true})
                             .filter((name) => fs.statSync(path.join(site, name)).isFile()).sort());
  const plain = sizes(root, [...referenceFiles, 'Earth.JPG']);
  console.log('\nfiles                   bytes   gzip -9   brotli');
  console.log('the page');
  for (const s of page) console.log(row(s));
  const pageCode = page.filter((s) => s.name !== 'lumaveth.data');
  console.log(row(sum(pageCode, 'beyond its data')));
  console.log('the plain page');
  for (const s of plain) console.log(row(s));
  console.log(row(sum(plain.filter((s) => s.name !== 'Earth.JPG'), 'beyond its texture')));
  const program = sum(page.filter((s) => s.name === 'lumaveth.wasm' || s.name === 'lumaveth.js'), '');
  console.log(`lumaveth.wasm + lumaveth.js: ${kb(program.gzip)} KB gzipped (${kb(program.bytes)} KB); ` +
              `goal at most 100 KB: ${program.gzip <= 100000 ? 'met' : 'NOT met'}`);
}

let confinement = null;
if (options.cores) {
  confinement = confineToCores(options.cores);
  if (confinement.confined) console.log(`browser confined to cores ${confinement.cores} (cpuset cgroup ${confinement.group})`);
  else console.log(`NOT confined to cores ${options.cores}: ${confinement.reason}; measured on all ${os.cpus().length} cores`);
} else {
  console.log(`not confined: all ${os.cpus().length} cores, shared with whatever else runs (--cores LIST confines)`);
}
if (!options.preserve) console.log('the plain page without the program\'s preserveDrawingBuffer');
console.log(`${width} x ${height}, ${rounds} rounds of ${seconds} s; load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
const {server, url} = await serve(root);
try {
  const firstFrames = {lumaveth: [], reference: []};
  // The first frames of the capped rounds where there are some: uncapped, a page that stalls draws
  // its first frame late as well.
  const firstFrameModes = options.modes.includes('capped') ? ['capped'] : options.modes;
  for (const mode of options.modes) {
    const results = await runMode(mode, url);
    if (!firstFrameModes.includes(mode)) continue;
    for (const which of ['lumaveth', 'reference']) firstFrames[which].push(...results[which].map((r) => r.firstFrame));
  }
  const first = {lumaveth: median(firstFrames.lumaveth), reference: median(firstFrames.reference)};
  const firstRatios = firstFrames.lumaveth.map((f, i) => f / firstFrames.reference[i]);
  console.log(`\nfirst frame after opening the page (medians of ${firstFrames.lumaveth.length} ${firstFrameModes.join(' and ')} rounds): lumaveth ` +
              `${first.lumaveth.toFixed(0)} ms, reference ${first.reference.toFixed(0)} ms, ` +
              `${(first.lumaveth / first.reference).toFixed(3)} (the pairs' ratios: median ${median(firstRatios).toFixed(3)}; ` +
              `${range(firstRatios)}); goal at most 1.1: ${median(firstRatios) <= 1.1 ? 'met' : 'NOT met'}`);
  printSizes();
  console.log(`load average at the end ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await new Promise((resolve) => server.close(resolve));
  fs.rmSync(root, {recursive: true, force: true});
  if (confinement && confinement.release) confinement.release();
}
