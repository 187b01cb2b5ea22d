// The web build's frame rate against a plain WebGL 2 page that draws the same picture
// (bench/reference.html), in paired rounds in one headless Chromium: each round opens one page,
// lets it draw a second, counts its frames for SECONDS, closes it, then the other; the order
// alternates from round to round. Prints each pair, the medians and their ratio (goal: at least
// 0.95), the time from opening the page to its first frame, and the sizes of the page's files.
//   node bench.mjs SITE_FOLDER [ROUNDS [SECONDS [WIDTHxHEIGHT]]]
// (6 rounds of 5 seconds at the shipped settings' 800 x 600 unless told; another size is given to
// the program as its data/init.txt, windowed, and to the yardstick in its address).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {serve} from '../../web/server.mjs';
import {launch} from './browser.mjs';

const [siteArgument, roundsArgument, secondsArgument, sizeArgument] = process.argv.slice(2);
if (!siteArgument) {
  console.error('usage: node bench.mjs SITE_FOLDER [ROUNDS [SECONDS]]');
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

// One folder with the page, the yardstick and the map the yardstick loads.
const root = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveth-bench-'));
for (const name of fs.readdirSync(site)) fs.symlinkSync(path.join(site, name), path.join(root, name));
const here = path.dirname(new URL(import.meta.url).pathname);
for (const name of ['reference.html', 'reference.js']) fs.symlinkSync(path.join(here, 'bench', name), path.join(root, name));
fs.symlinkSync(path.resolve(here, '../../data/Earth.JPG'), path.join(root, 'Earth.JPG'));

const {server, url} = await serve(root);
const {browser, close} = await launch();
const pages = {
  lumaveth: {path: '', frames: () => window.lumavethPage && window.lumavethPage.frames,
             first: () => window.lumavethPage && window.lumavethPage.firstFrame},
  reference: {path: `reference.html?width=${width}&height=${height}`, frames: () => window.reference && window.reference.frames,
              first: () => window.reference && window.reference.firstFrame},
};

async function measure(which) {
  const page = await browser.newPage();
  try {
    if (which === 'lumaveth' && sizeArgument) {
      const settings = `width=${width}\nheight=${height}\ncolorbit=32\nfullscreen=n\n`;
      await page.evaluateOnNewDocument((settings) => {
        window.Module = {onRuntimeInitialized() { Module.FS.writeFile('/data/init.txt', settings); }};
      }, settings);
    }
    await page.goto(url + pages[which].path);
    const deadline = Date.now() + 30000;
    while (!(await page.evaluate(pages[which].frames))) {
      if (Date.now() > deadline) throw new Error(`${which}: no frame in 30 s`);
      await sleep(20);
    }
    const firstFrame = await page.evaluate(pages[which].first);
    await sleep(1000);
    const sample = () => page.evaluate((frames) => [eval(frames)(), performance.now()], `(${pages[which].frames})`);
    const [f0, t0] = await sample();
    await sleep(seconds * 1000);
    const [f1, t1] = await sample();
    return {fps: (f1 - f0) / ((t1 - t0) / 1000), firstFrame};
  } finally {
    await page.close();
  }
}

try {
  const results = {lumaveth: [], reference: []};
  console.log(`${width} x ${height}, ${rounds} rounds of ${seconds} s`);
  console.log('round  lumaveth fps  reference fps  ratio');
  for (let round = 0; round < rounds; ++round) {
    const order = round % 2 ? ['reference', 'lumaveth'] : ['lumaveth', 'reference'];
    const pair = {};
    for (const which of order) pair[which] = await measure(which);
    results.lumaveth.push(pair.lumaveth);
    results.reference.push(pair.reference);
    console.log(`${String(round + 1).padStart(5)}  ${pair.lumaveth.fps.toFixed(1).padStart(12)}  ` +
                `${pair.reference.fps.toFixed(1).padStart(13)}  ${(pair.lumaveth.fps / pair.reference.fps).toFixed(3)}`);
  }
  const ratios = results.lumaveth.map((r, i) => r.fps / results.reference[i].fps);
  const lumavethFps = median(results.lumaveth.map((r) => r.fps));
  const referenceFps = median(results.reference.map((r) => r.fps));
  console.log(`median  ${lumavethFps.toFixed(1).padStart(11)}  ${referenceFps.toFixed(1).padStart(13)}  ` +
              `${(lumavethFps / referenceFps).toFixed(3)} (median of the pairs' ratios ${median(ratios).toFixed(3)})`);
  console.log(`first frame after opening the page: lumaveth ${median(results.lumaveth.map((r) => r.firstFrame)).toFixed(0)} ms, ` +
              `reference ${median(results.reference.map((r) => r.firstFrame)).toFixed(0)} ms (medians)`);
  console.log('file                         bytes    gzip -9  brotli');
  let total = [0, 0, 0];
  const files = fs.readdirSync(site, {recursive: true}).filter((name) => fs.statSync(path.join(site, name)).isFile());
  for (const name of files.sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    const sizes = [bytes.length, zlib.gzipSync(bytes, {level: 9}).length,
                   zlib.brotliCompressSync(bytes, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length];
    total = total.map((t, i) => t + sizes[i]);
    console.log(`${name.padEnd(26)} ${String(sizes[0]).padStart(8)} ${String(sizes[1]).padStart(10)} ${String(sizes[2]).padStart(7)}`);
  }
  console.log(`${'all'.padEnd(26)} ${String(total[0]).padStart(8)} ${String(total[1]).padStart(10)} ${String(total[2]).padStart(7)}`);
} finally {
  await close();
  await new Promise((resolve) => server.close(resolve));
  fs.rmSync(root, {recursive: true, force: true});
}
