// The web suite's cases of the page for whoever opens it: the bar of controls on a phone with
// real touches, the settings from the page's address, the page offline and a new build taking
// over, and the shipped zip in a sub-folder of a plain static server.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {serve} from '../../web/server.mjs';
import {launch} from './browser.mjs';
import * as picture from './picture.mjs';
import {canvasPicture, sleep, waitFor, waitForFrames} from './page_helpers.mjs';

const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

// What the build tells the cases (tests/web/web_tests.cmake); run by hand, the same found here.
function buildFacts(site) {
  const version = process.env.LUMAVETH_VERSION ||
    fs.readFileSync(path.join(source, 'cmake/LumavethInstall.cmake'), 'utf8').match(/^set\(LUMAVETH_VERSION ([0-9.]+)\)/m)[1];
  const worker = fs.readFileSync(path.join(site, 'lumaveth-worker.js'), 'utf8');
  const files = process.env.LUMAVETH_WEB_FILES ||
    [...worker.match(/const files = \[([^\]]*)\]/)[1].matchAll(/'([^']+)'/g)].map((m) => m[1]).join(',');
  return {version, files, cmake: process.env.LUMAVETH_CMAKE || 'cmake',
          zip: process.env.LUMAVETH_WEB_ZIP || path.join(site, '..', `lumaveth-web-${version}.zip`)};
}

const phonePortrait = {width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 2};
const phoneLandscape = {width: 915, height: 412, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 2};

// A browser with the page at url; the caller's body gets {page, session, downloads, errors,
// responses}, and everything is closed afterwards, whatever the body does.
async function withBrowserAt(url, {viewport = null, before = null} = {}, body) {
  const {browser, close} = await launch();
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveth-downloads-'));
  try {
    const browserSession = await browser.target().createCDPSession();
    await browserSession.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    const page = await browser.newPage();
    const errors = [];
    const responses = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('response', (response) => responses.push({url: response.url(), status: response.status(),
                                                      type: response.headers()['content-type']}));
    if (process.env.LUMAVETH_CONSOLE) page.on('console', (message) => console.log('page:', message.text()));
    if (viewport) await page.setViewport(viewport);
    const session = await page.createCDPSession();
    if (before) await before(page);
    await page.goto(url);
    await body({browser, page, session, downloads, errors, responses});
  } finally {
    await close();
    fs.rmSync(downloads, {recursive: true, force: true});
  }
}

// The page's own server on a folder, for the body's time.
async function withServer(root, body) {
  const {server, url} = await serve(root);
  try {
    await body(url);
  } finally {
    await new Promise((resolve) => server.close(resolve));
  }
}

const state = (page) => page.evaluate(() => {
  const c = document.querySelector('canvas.lumaveth-window');
  const box = c ? c.getBoundingClientRect() : null;
  return {...window.lumavethPage, fullscreen: Boolean(document.fullscreenElement),
          canvas: c ? {width: c.width, height: c.height, shownWidth: box.width, shownHeight: box.height, right: box.right,
                       bottom: box.bottom, aspect: c.style.getPropertyValue('--lumaveth-aspect')} : null};
});

// The textured sphere in the middle of a picture, black in its corner.
function assertEarth(shot) {
  const blue = picture.count(shot, shot.width * 0.25, shot.height * 0.3, shot.width * 0.5, shot.height * 0.4,
                             (p) => p.b > 35 && p.b > p.r + 20);
  assert.ok(blue > shot.width * shot.height * 0.004, `the map's oceans show (${blue} blue pixels)`);
  const corner = picture.average(shot, shot.width * 0.95, shot.height * 0.93, shot.width * 0.04, shot.height * 0.05);
  assert.ok(corner.r + corner.g + corner.b < 10, `the corner is black: ${JSON.stringify(corner)}`);
}

// A finger on a point of the page for ms, then lifted: real touch events of the browser.
async function touch(session, point, ms) {
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await sleep(ms);
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

async function middleOf(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  assert.ok(box, `${selector} is shown`);
  return {x: box.x + box.width / 2, y: box.y + box.height / 2};
}

const control = (shortcut) => `#lumaveth-controls button[aria-keyshortcuts="${shortcut}"]`;

// A finger drawn upwards from a point: the page would scroll down under it.
async function swipeUp(session, from) {
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [from]});
  for (let i = 1; i <= 10; ++i) {
    await session.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x: from.x, y: from.y - 20 * i}]});
    await sleep(16);
  }
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await sleep(300);
}

// Two fingers drawn apart around a point; the page's zoom afterwards.
async function pinch(session, page, {x, y}) {
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: x - 20, y, id: 1}, {x: x + 20, y, id: 2}]});
  for (let i = 1; i <= 10; ++i) {
    await session.send('Input.dispatchTouchEvent', {type: 'touchMove',
                                                    touchPoints: [{x: x - 20 - 8 * i, y, id: 1}, {x: x + 20 + 8 * i, y, id: 2}]});
    await sleep(16);
  }
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await sleep(500);
  return page.evaluate(() => visualViewport.scale);
}

// The canvas wholly on the screen, in the aspect of the window the program made (which the web
// host gives the page), and the program drawing at the size shown.
function assertAspectKept(canvas, viewport) {
  assert.ok(canvas.right <= viewport.width && canvas.bottom <= viewport.height,
            `the canvas fits the screen: ${JSON.stringify(canvas)} in ${viewport.width} x ${viewport.height}`);
  const [w, h] = canvas.aspect.split('/').map(Number);
  assert.ok(Math.abs(canvas.shownWidth / canvas.shownHeight - w / h) < 0.02, `the window's aspect kept: ${JSON.stringify(canvas)}`);
  assert.deepEqual({width: canvas.width, height: canvas.height},
                   {width: Math.round(canvas.shownWidth), height: Math.round(canvas.shownHeight)},
                   'the program was given the size shown');
}

// The white of the help panel, in the part of the picture it covers.
const panelWhite = (shot) => picture.count(shot, shot.width * 0.125, shot.height * 0.09, shot.width * 0.6, shot.height * 0.23,
                                           (p) => p.r > 230 && p.g > 230 && p.b > 230);
const wireDark = (shot) => picture.count(shot, shot.width * 0.375, shot.height * 0.33, shot.width * 0.25, shot.height * 0.33,
                                         (p) => p.r + p.g + p.b < 20);

// The query's rows: the settings the program read (its data/init.txt) and what that gave.
const queries = [
  {name: 'the README\'s link', query: '?width=640&height=480&fullscreen=n&language=1',
   text: 'width=640\nheight=480\nfullscreen=n\nlanguage=1\n', canvas: [640, 480], slovak: true},
  {name: 'keys as the reader reads them', query: '?WIDTH=720&%20height%20=500&fullscreen=no&colorbit=abc',
   text: 'WIDTH=720\n height =500\nfullscreen=no\ncolorbit=abc\n', canvas: [720, 500]},
  {name: 'malformed escapes', query: '?%zz=1&width=%zz&fullscreen=n&height=4%2',
   text: '%zz=1\nwidth=%zz\nfullscreen=n\nheight=4%2\n', canvas: [800, 4]},
  {name: 'a key holding "="', query: '?width=500&fullscreen=n&width%3D=1000',
   text: 'width=500\nfullscreen=n\n', canvas: [500, 600]},
  {name: 'a key holding a line break', query: '?fullscreen=n&x%0Awidth=900',
   text: 'fullscreen=n\n', canvas: [800, 600]},
  {name: 'a value holding a line break', query: '?fullscreen=n&language=0%0Awidth=900&height=%0D%0Aheight=100',
   text: 'fullscreen=n\nlanguage=0\nheight=\n', canvas: [800, 600]},
  {name: 'a value holding "=" and a slash', query: '?fullscreen=n&width=6=40/comment',
   text: 'fullscreen=n\nwidth=6=40/comment\n', canvas: [640, 600]},
  // The reader reads the lines that start within the file's first 64 KiB: the settings come first.
  {name: '10,000 parameters', query: '?fullscreen=n&width=320&' + Array.from({length: 10000}, (_, i) => `k${i}=${i}`).join('&'),
   lines: 10002, canvas: [320, 600]},
  // Read in pieces of 99 characters, as any long line: a piece of 'x' names no key, and the line
  // after it starts beyond the first 64 KiB.
  {name: 'a value of 1 MB', query: '?fullscreen=n&height=500&language=' + 'x'.repeat(1 << 20) + '&width=400',
   lines: 4, canvas: [800, 500]},
];

export function pageCases() {
  return {
    ...offlineCases,
    // The bar on a phone, with real touches held as a person holds them.
    async phoneControls(site) {
      await withServer(site, (url) => withBrowserAt(url, {viewport: phonePortrait}, async ({page, session, downloads, errors}) => {
        await waitForFrames(page, 10);
        // Each control as assistive technology sees it: a button, its name, its key.
        const tree = await page.accessibility.snapshot({root: await page.$('#lumaveth-controls'), interestingOnly: false});
        const buttons = tree.children.filter((b) => b.role === 'button')
          .map((b) => ({role: b.role, name: b.name, shortcut: b.keyshortcuts}));
        assert.deepEqual(buttons, [['Escape', 'Quit'], ['F4', 'Fullscreen'], ['F12', 'Screenshot'],
          ['H', 'Help, while held'], ['P', 'Wireframe, while held'], ['Control+L', 'English or Slovak']]
          .map(([shortcut, name]) => ({role: 'button', name, shortcut})));
        await waitForFrames(page, 5);
        assertAspectKept((await state(page)).canvas, phonePortrait);
        const before = await canvasPicture(page);
        assertEarth(before);
        // H and P do their thing while the finger stays on their button, and stop when it lifts.
        const held = async (shortcut) => {
          await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [await middleOf(page, control(shortcut))]});
          await sleep(300);
          const shot = await canvasPicture(page);
          await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
          await sleep(300);
          return {shot, after: await canvasPicture(page)};
        };
        const help = await held('H');
        assert.ok(panelWhite(help.shot) > panelWhite(before) + 300, `the panel while H is held (${panelWhite(help.shot)})`);
        assert.ok(panelWhite(help.after) < panelWhite(help.shot) / 2, 'the panel goes with the finger');
        const wire = await held('P');
        assert.ok(wireDark(wire.shot) > wireDark(before) + 2000, `the wireframe while P is held (${wireDark(wire.shot)})`);
        assert.ok(wireDark(wire.after) < wireDark(wire.shot) / 4, 'solid again');
        // Ctrl+L: the panel in the other language.
        await touch(session, await middleOf(page, control('Control+L')), 150);
        await sleep(200);
        const slovak = await held('H');
        const changed = picture.differs(help.shot, slovak.shot, help.shot.width * 0.125, help.shot.height * 0.09,
                                        help.shot.width * 0.6, help.shot.height * 0.23, (a, b) => Math.abs(a.r - b.r) > 120);
        assert.ok(changed > 300, `another language on the panel (${changed} pixels differ)`);
        assert.equal(await page.evaluate(() => document.activeElement.tagName), 'CANVAS', 'the canvas kept the focus');
        // F12: a tap gives its download.
        await touch(session, await middleOf(page, control('F12')), 150);
        await waitFor(() => fs.readdirSync(downloads).includes('screen000.bmp'), 'the screenshot\'s download');
        assert.deepEqual(errors, []);
        // Esc: a tap ends the program with 0.
        await touch(session, await middleOf(page, control('Escape')), 150);
        await waitFor(async () => (await state(page)).exitCode !== null, 'the end');
        assert.equal((await state(page)).exitCode, 0);
      }));
    },

    // In landscape: the canvas fits the height too; F4's button goes fullscreen as the person's
    // gesture; a swipe or a pinch on the canvas moves nothing (elsewhere on the page they do).
    async phoneLandscapeTouch(site) {
      await withServer(site, (url) => withBrowserAt(url, {viewport: phoneLandscape}, async ({page, session}) => {
        await waitForFrames(page, 10);
        await waitFor(async () => (await state(page)).canvas.bottom <= 412, 'the canvas to fit');
        await waitForFrames(page, 5);
        assertAspectKept((await state(page)).canvas, phoneLandscape);
        assertEarth(await canvasPicture(page));
        // Nothing asked of the page for more than the browser's 5 s of a gesture's activation
        // (puppeteer's evaluations count as gestures): only the finger on F4 may grant fullscreen.
        const f4 = await middleOf(page, control('F4'));
        await sleep(5500);
        await touch(session, f4, 150);
        await sleep(1000);
        await waitFor(async () => (await state(page)).fullscreen, 'fullscreen from F4\'s button', 1000);
        await waitForFrames(page, 5);
        assertEarth(await canvasPicture(page));
        // Out of fullscreen as the browser's back gesture takes it: the program draws on.
        await page.evaluate(() => document.exitFullscreen());
        await waitFor(async () => !(await state(page)).fullscreen, 'the browser left fullscreen');
        await waitForFrames(page, 5);
        // A page longer than the screen, so that a swipe has something to scroll: on the canvas
        // neither a swipe nor a pinch moves the page; on the header they do.
        await page.evaluate(() => document.body.insertAdjacentHTML('beforeend', '<div style="height: 3000px"></div>'));
        const middle = await middleOf(page, 'canvas.lumaveth-window');
        await swipeUp(session, middle);
        assert.equal(await page.evaluate(() => window.scrollY), 0, 'a swipe on the canvas does not scroll the page');
        assert.equal(await pinch(session, page, middle), 1, 'a pinch on the canvas does not zoom the page');
        await swipeUp(session, {x: 600, y: 20});
        assert.ok(await page.evaluate(() => window.scrollY) > 0, 'a swipe on the header scrolls');
        await page.evaluate(() => window.scrollTo(0, 0));
        await sleep(200);
        await touch(session, await middleOf(page, control('Escape')), 150);
        await waitFor(async () => (await state(page)).exitCode !== null, 'the end');
        assert.equal((await state(page)).exitCode, 0);
        assert.ok(await pinch(session, page, {x: 600, y: 20}) > 1.2, 'a pinch on the header zooms');
      }));
    },

    // Settings from the address: a table of queries, each in a browser of its own; the
    // program's file as written and the canvas it gave.
    async settingsFromTheAddress(site) {
      for (const row of queries) {
        // A 1 MB address is more than servers take: the page's files are served by the browser's
        // request interception instead.
        const before = async (page) => {
          await page.setRequestInterception(true);
          page.on('request', (request) => {
            const file = path.join(site, new URL(request.url()).pathname.replace(/^\/+/, '') || 'index.html');
            if (!fs.existsSync(file) || fs.statSync(file).isDirectory()) {
              request.respond({status: 404, body: ''});
              return;
            }
            const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};
            request.respond({status: 200, contentType: types[path.extname(file)] || 'application/octet-stream',
                             body: fs.readFileSync(file)});
          });
          if (row.slovak) {
            await page.evaluateOnNewDocument(() => {
              window.Module = {onRuntimeInitialized() { Module.FS.unlink('/data/Earth.JPG'); }};
            });
          }
        };
        await withBrowserAt('http://lumaveth.test/index.html' + row.query, {before}, async ({page, errors}) => {
          if (row.slovak) {
            // Without the map, the program says so in the language of the settings.
            const text = await waitFor(() => page.evaluate(() => {
              const box = document.querySelector('dialog.lumaveth-box[open] .lumaveth-box-text');
              return box && box.textContent;
            }), `${row.name}: the box`);
            assert.equal(text, 'Textura Nenajdena', `${row.name}: language=1 was read`);
            await page.keyboard.press('Enter');
          } else {
            await waitForFrames(page, 5);
          }
          const written = await page.evaluate(() => Module.FS.readFile('/data/init.txt', {encoding: 'utf8'}));
          if (row.text !== undefined) assert.equal(written, row.text, `${row.name}: the settings' text`);
          if (row.lines !== undefined) assert.equal(written.split('\n').length - 1, row.lines, `${row.name}: one line a parameter`);
          if (!row.slovak) {
            const s = await state(page);
            assert.deepEqual([s.canvas.width, s.canvas.height], row.canvas, `${row.name}: the window's size`);
            assert.equal(s.fullscreen, false);
            assert.equal(s.exitCode, null, `${row.name}: still running`);
          }
          assert.deepEqual(errors, [], `${row.name}: no page error`);
        });
      }
    },
  };
}

// Waits until the page's service worker is active with its cache filled; the cache's name.
async function waitForOfflineCopy(page) {
  return waitFor(() => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || registration.active.state !== 'activated') return null;
    const names = await caches.keys();
    return names.length === 1 ? names[0] : null;
  }), 'the page\'s offline copy', 30000);
}

// A free port of 127.0.0.1 for a server of another program.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Python's own static server (python3 -m http.server) on a folder, for the body's time.
async function withPythonServer(root, body) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', root, String(port)],
                       {stdio: 'ignore'});
  try {
    const url = `http://127.0.0.1:${port}/`;
    await waitFor(() => fetch(url).then(() => true, () => false), 'python3 -m http.server');
    await body(url);
  } finally {
    server.kill('SIGTERM');
    await new Promise((resolve) => (server.exitCode !== null ? resolve() : server.once('exit', resolve)));
  }
}

const offlineCases = {
  // The first visit leaves the page in a cache of its build: offline the page opens and draws; a
  // changed build served later takes over at the next visit, and the old cache goes.
  async offlineAndNewBuild(site) {
    const facts = buildFacts(site);
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveth-site-'));
    try {
      fs.cpSync(site, root, {recursive: true});
      await withServer(root, (url) => withBrowserAt(url, {}, async ({page, session, responses}) => {
        await waitForFrames(page, 10);
        const first = await waitForOfflineCopy(page);
        assert.match(first, new RegExp(`^lumaveth-${facts.version.replace(/\./g, '\\.')}-[0-9a-f]{16}$`));
        assert.deepEqual(responses.filter((r) => r.status >= 400), [], 'every file of the page is there (its icon too)');
        const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, [], 'the browser offers to install the page');
        const manifest = await session.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, [], 'the manifest reads without errors');

        await page.setOfflineMode(true);
        await page.reload();
        await waitForFrames(page, 10);
        assertEarth(await canvasPicture(page));
        assert.equal(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), true);
        await page.setOfflineMode(false);

        // Another build of the page: its index.html changed, its worker written by the build's own script.
        const index = path.join(root, 'index.html');
        fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</head>', '<meta name="lumaveth-build" content="changed">\n</head>'));
        execFileSync(facts.cmake, [`-DSITE=${root}`, `-DVERSION=${facts.version}`,
          `-DTEMPLATE=${path.join(source, 'web/lumaveth-worker.js.in')}`, `-DFILES=${facts.files}`,
          '-P', path.join(source, 'cmake/LumavethWebWorker.cmake')]);
        const changed = () => page.evaluate(() => Boolean(document.querySelector('meta[name="lumaveth-build"]')));
        await page.reload();
        const second = await waitFor(async () => {
          const name = await waitForOfflineCopy(page);
          return name !== first ? name : null;
        }, 'the new build\'s cache in place of the old one', 30000);
        assert.notEqual(second, first);
        await page.reload();
        await waitForFrames(page, 10);
        assert.equal(await changed(), true, 'the next visit shows the new build');
        assert.deepEqual(await page.evaluate(() => caches.keys()), [second], 'the old build\'s cache is gone');
        // And the new build offline.
        await page.setOfflineMode(true);
        await page.reload();
        await waitForFrames(page, 10);
        assert.equal(await changed(), true);
        assertEarth(await canvasPicture(page));
      }));
    } finally {
      fs.rmSync(root, {recursive: true, force: true});
    }
  },

  // The zip unpacked into /demo/lumaveth/ of a plain static server: the page there, with
  // addresses of its folder only, online and then offline.
  async zipInASubFolder(site) {
    const {zip} = buildFacts(site);
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveth-server-'));
    try {
      const folder = path.join(root, 'demo', 'lumaveth');
      fs.mkdirSync(folder, {recursive: true});
      execFileSync('python3', ['-m', 'zipfile', '-e', zip, folder]);
      const listing = (dir) => fs.readdirSync(dir, {recursive: true, withFileTypes: true}).filter((e) => e.isFile())
        .map((e) => path.relative(dir, path.join(e.parentPath ?? e.path, e.name))).sort();
      const shipped = listing(folder);
      assert.deepEqual(shipped, listing(site), 'the zip holds the page\'s files');
      for (const file of ['index.html', 'lumaveth.js', 'lumaveth.wasm', 'lumaveth.data', 'lumaveth-worker.js',
                          'manifest.webmanifest', 'icons/256x256/lumaveth.png']) {
        assert.ok(shipped.includes(file), `${file} is in the zip`);
      }
      await withPythonServer(root, (url) => withBrowserAt(url + 'demo/lumaveth/', {}, async ({page, responses}) => {
        await waitForFrames(page, 10);
        assertEarth(await canvasPicture(page));
        await waitForOfflineCopy(page);
        const outside = responses.filter((r) => !new URL(r.url).pathname.startsWith('/demo/lumaveth/'));
        assert.deepEqual(outside, [], 'every address is of the page\'s folder');
        assert.deepEqual(responses.filter((r) => r.status >= 400), [], 'every file there');
        const wasm = responses.find((r) => r.url.endsWith('/lumaveth.wasm'));
        assert.equal(wasm.type, 'application/wasm', 'an ordinary server gives the .wasm its type');
        await page.setOfflineMode(true);
        await page.reload();
        await waitForFrames(page, 10);
        assertEarth(await canvasPicture(page));
      }));
    } finally {
      fs.rmSync(root, {recursive: true, force: true});
    }
  },
};
