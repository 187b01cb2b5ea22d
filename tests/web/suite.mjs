// The web build's suite: the page served on 127.0.0.1, opened in headless Chromium and driven with
// real key events over the DevTools protocol. Each case starts a browser of its own.
//   node suite.mjs SITE_FOLDER [CASE...]     (no case: all of them, one after another)
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {serve} from '../../web/server.mjs';
import {launch} from './browser.mjs';
import {readBmp} from './bmp.mjs';
import * as glyphs from './glyphs.mjs';
import * as picture from './picture.mjs';
import {canvasPicture, sleep, waitFor, waitForFrames} from './page_helpers.mjs';
import {pageCases} from './page_cases.mjs';
import {everyBitInAScanOfItsOwn, flatProgressive} from './flat_jpeg.mjs';


// A person's key press: down, held for a few of the program's frames, up.
async function hold(page, key, ms = 150) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
}

// Opens the page in a fresh browser; `remove` lists files of the packed data/ to take away (or
// `replace` maps them to other bytes) before the program starts; with `recordGlyphs` the font's
// glyph back end keeps each glyph it draws in Module.lumavethGlyphRecord, with `recordPictures` the
// JPEG back end each picture it decodes in Module.lumavethPictureRecord; `before` runs in the page
// before its own scripts; `browser` is given to launch.
async function open(site, {remove = [], replace = {}, recordGlyphs = false, recordPictures = false, before = null,
                           browser: browserOptions = {}} = {}) {
  const {server, url} = await serve(site);
  const {browser, close} = await launch(browserOptions);
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveth-downloads-'));
  const errors = [];
  try {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    const page = await browser.newPage();
    page.on('pageerror', (error) => errors.push(error.message));
    if (process.env.LUMAVETH_CONSOLE) page.on('console', (message) => console.log('page:', message.text()));
    const changes = {remove, replace: Object.fromEntries(Object.entries(replace).map(([k, v]) => [k, [...v]])),
                     recordGlyphs, recordPictures};
    if (before) await page.evaluateOnNewDocument(before);
    await page.evaluateOnNewDocument((changes) => {
      window.Module = {lumavethGlyphRecord: changes.recordGlyphs ? {} : undefined,
                       lumavethPictureRecord: changes.recordPictures ? [] : undefined, onRuntimeInitialized() {
        for (const file of changes.remove) Module.FS.unlink(file);
        for (const [file, bytes] of Object.entries(changes.replace)) Module.FS.writeFile(file, new Uint8Array(bytes));
      }};
    }, changes);
    await page.goto(url);
    const done = async () => {
      await close();
      await new Promise((resolve) => server.close(resolve));
      fs.rmSync(downloads, {recursive: true, force: true});
    };
    return {page, browser, downloads, errors, done};
  } catch (error) {
    await close();
    server.close();
    fs.rmSync(downloads, {recursive: true, force: true});
    throw error;
  }
}

// Opens the page (as open does), runs body with it and closes everything, whatever body does.
// Any uncaught error of the page meanwhile fails the case: one more round trip to the page first,
// so that an error thrown in the task that ended the program has been reported.
async function withPage(site, options, body) {
  const opened = await open(site, options);
  try {
    await body(opened);
    await opened.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
    assert.deepEqual(opened.errors, [], 'no uncaught error in the page');
  } finally {
    await opened.done();
  }
}

// The resident memory of the browser's page processes, in MB (all of them share the browser's
// process group).
function rendererMemory(browser) {
  const group = browser.process().pid;
  let kilobytes = 0;
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      if (Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[2]) !== group) continue;
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      kilobytes += Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
    } catch (error) {
      // Gone meanwhile.
    }
  }
  return kilobytes / 1024;
}

const state = (page) => page.evaluate(() => ({...window.lumavethPage, fullscreen: Boolean(document.fullscreenElement),
  canvas: (() => { const c = document.querySelector('canvas.lumaveth-window'); return c ? {width: c.width, height: c.height} : null; })()}));

async function box(page) {
  return page.evaluate(() => {
    const dialog = document.querySelector('dialog.lumaveth-box[open]');
    if (!dialog) return null;
    return {caption: dialog.querySelector('.lumaveth-box-caption').textContent,
            text: dialog.querySelector('.lumaveth-box-text').textContent,
            buttons: [...dialog.querySelectorAll('button')].map((b) => b.textContent),
            focused: document.activeElement ? document.activeElement.textContent : null,
            modal: dialog.matches(':modal')};
  });
}

const question = {caption: 'Start FullScreen?', text: 'Would You Like To Run In Fullscreen Mode?', buttons: ['Yes', 'No']};

function assertEarth(shot) {
  // The sphere's middle shows the map (blue oceans, land), its corners the black clear colour.
  const middle = picture.average(shot, shot.width * 0.4, shot.height * 0.4, shot.width * 0.2, shot.height * 0.2);
  assert.ok(middle.r + middle.g + middle.b > 40, `the sphere's middle is lit: ${JSON.stringify(middle)}`);
  // The map's oceans somewhere across the sphere's middle band, whichever side faces the viewer.
  const blue = picture.count(shot, shot.width * 0.25, shot.height * 0.3, shot.width * 0.5, shot.height * 0.4,
                             (p) => p.b > 35 && p.b > p.r + 20);
  assert.ok(blue > 2000, `the map's oceans show (${blue} blue pixels)`);
  const corner = picture.average(shot, shot.width - 40, shot.height - 40, 30, 30);
  assert.ok(corner.r + corner.g + corner.b < 10, `the corner is black: ${JSON.stringify(corner)}`);
}

const cases = {
  // A browser without WebCodecs frames has the map's pixels drawn on a canvas and read back.
  async earthWithoutVideoFrames(site) {
    await withPage(site, {before: () => { delete window.VideoFrame; delete window.ImageDecoder; }}, async ({page}) => {
      await waitForFrames(page, 30);
      assert.equal(await page.evaluate(() => typeof VideoFrame), 'undefined');
      assertEarth(await canvasPicture(page));
    });
  },

  // The map's texels as each of the browser's ways to them gives them: from the image decoder's
  // planes, copied from a frame of the decoded bitmap (no image decoder), and drawn on a canvas
  // and read back (no WebCodecs at all). All three are the same texels.
  async earthTexelsByEveryPath(site) {
    const ways = [{kind: 3, before: null},
                  {kind: 2, before: () => { delete window.ImageDecoder; }},
                  {kind: 1, before: () => { delete window.ImageDecoder; delete window.VideoFrame; }}];
    const pictures = [];
    for (const way of ways) {
      await withPage(site, {recordPictures: true, before: way.before}, async ({page}) => {
        await waitForFrames(page, 2);
        pictures.push(await page.evaluate(async () => {
          const [picture] = Module.lumavethPictureRecord;
          const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', picture.texels));
          return {kind: picture.kind, width: picture.width, height: picture.height,
                  opaque: picture.texels.every((byte, i) => i % 4 !== 3 || byte === 255),
                  digest: Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('')};
        }));
      });
    }
    assert.deepEqual(pictures.map((p) => p.kind), ways.map((w) => w.kind), 'each way taken');
    for (const picture of pictures) {
      assert.deepEqual([picture.width, picture.height], [2048, 1024], 'the map\'s size');
      assert.ok(picture.opaque, `kind ${picture.kind}: every texel opaque`);
      assert.equal(picture.digest, pictures[2].digest, `kind ${picture.kind}: the canvas's texels`);
    }
  },

  async earthAndFrameRate(site) {
    await withPage(site, {}, async ({page}) => {
      await waitForFrames(page, 30);
      const s = await state(page);
      assert.deepEqual(s.canvas, {width: 800, height: 600}, 'the settings\' client size');
      assert.equal(s.fullscreen, false);
      const shot = await canvasPicture(page);
      assertEarth(shot);
      // The frame rate in the top-left corner: white text on black, and a number that changes.
      const text = picture.count(shot, 0, 0, 120, 30, (p) => p.r > 200 && p.g > 200 && p.b > 200);
      assert.ok(text > 30, `frame-rate text drawn (${text} white pixels)`);
      await sleep(700);
      const later = await canvasPicture(page);
      assert.ok(picture.differs(shot, later, 0, 0, 120, 30) > 10, 'the frame-rate text changes');
    });
  },

  async questionAnsweredNo(site) {
    await withPage(site, {remove: ['/data/init.txt']}, async ({page}) => {
      const shown = await waitFor(() => box(page), 'the question');
      assert.deepEqual({caption: shown.caption, text: shown.text, buttons: shown.buttons}, question);
      assert.equal(shown.focused, 'Yes', 'Yes is the default button');
      assert.equal(shown.modal, true);
      assert.equal((await state(page)).frames, 0, 'nothing drawn while the question is up');
      await page.keyboard.press('Escape');
      await waitForFrames(page, 10);
      const s = await state(page);
      assert.equal(s.fullscreen, false);
      assert.deepEqual(s.canvas, {width: 800, height: 600}, 'the defaults\' client size');
      assertEarth(await canvasPicture(page));
    });
  },

  async questionAnsweredYes(site) {
    await withPage(site, {remove: ['/data/init.txt']}, async ({page}) => {
      await waitFor(() => box(page), 'the question');
      await page.click('dialog.lumaveth-box button[data-id="6"]');
      await waitForFrames(page, 10);
      await waitFor(async () => (await state(page)).fullscreen, 'the browser\'s fullscreen');
      const s = await state(page);
      const screen = await page.evaluate(() => ({width: screen.width, height: screen.height}));
      assert.deepEqual(s.canvas, screen, 'the canvas covers the screen');
      assertEarth(await canvasPicture(page));
    });
  },

  async helpInBothLanguages(site) {
    await withPage(site, {}, async ({page}) => {
      await waitForFrames(page, 10);
      const panel = async () => {
        await page.keyboard.down('h');
        await sleep(250);
        const shot = await canvasPicture(page);
        await page.keyboard.up('h');
        return shot;
      };
      const white = (shot) => picture.count(shot, 100, 55, 500, 140, (p) => p.r > 230 && p.g > 230 && p.b > 230);
      const without = await canvasPicture(page);
      const english = await panel();
      assert.ok(white(english) > white(without) + 500, `the panel shows while H is held (${white(english)})`);
      await sleep(200);
      assert.ok(white(await canvasPicture(page)) < white(english) / 2, 'the panel goes with H');
      await page.keyboard.down('Control');
      await hold(page, 'l');
      await page.keyboard.up('Control');
      await sleep(200);
      const slovak = await panel();
      assert.ok(white(slovak) > white(without) + 500, 'the Slovak panel shows');
      const changed = picture.differs(english, slovak, 100, 55, 500, 140, (a, b) => Math.abs(a.r - b.r) > 120);
      assert.ok(changed > 300, `the panel's text is another (${changed} pixels differ)`);
    });
  },

  // Every character the program shows (printable ASCII holds the frame-rate text and both help
  // panels) drawn by the page's canvas text as the desktop's FreeType draws it: each glyph's box
  // and coverage against the desktop back end's (tests/web/glyph_dump.cpp, run here).
  async glyphsAsOnTheDesktop(site) {
    const dumper = process.env.LUMAVETH_GLYPH_DUMP;
    assert.ok(dumper, 'LUMAVETH_GLYPH_DUMP names the desktop glyph dumper');
    const desktop = JSON.parse(execFileSync(dumper, {encoding: 'utf8'}));
    assert.deepEqual([desktop.family, desktop.style], ['Liberation Sans', 'Bold'], 'the desktop draws Arial in Liberation Sans Bold');
    await withPage(site, {recordGlyphs: true}, async ({page}) => {
      await waitForFrames(page, 5);
      const drawn = await page.evaluate(() => Module.lumavethGlyphRecord);
      const differing = [];
      for (let code = 0x20; code <= 0x7E; ++code) {
        const problems = glyphs.glyphDifferences(drawn[code], glyphs.desktopGlyph(desktop.glyphs[code]));
        if (problems.length) differing.push(`${glyphs.characterName(code)}: ${problems.join(', ')}${drawn[code] ? ` (in ${drawn[code].font})` : ''}`);
      }
      assert.deepEqual(differing, [], `glyphs unlike the desktop's:\n  ${differing.join('\n  ')}`);
    });
  },

  async wireframeWhileP(site) {
    await withPage(site, {}, async ({page}) => {
      await waitForFrames(page, 10);
      const solid = await canvasPicture(page);
      await page.keyboard.down('p');
      await sleep(250);
      const wire = await canvasPicture(page);
      await page.keyboard.up('p');
      const dark = (shot) => picture.count(shot, 300, 200, 200, 200, (p) => p.r + p.g + p.b < 20);
      assert.ok(dark(solid) < 100, 'the solid sphere covers its middle');
      assert.ok(dark(wire) > 10000, `the wireframe shows the black between its edges (${dark(wire)})`);
      assert.ok(dark(wire) < 39000, 'and its edges');
      await sleep(250);
      assert.ok(dark(await canvasPicture(page)) < 100, 'solid again once P is let go');
    });
  },

  async screenshotsAsDownloads(site) {
    await withPage(site, {}, async ({page, downloads}) => {
      await waitForFrames(page, 10);
      const files = () => fs.readdirSync(downloads).filter((name) => /^screen\d{3}\.bmp$/.test(name)).sort();
      await hold(page, 'F12', 80);
      await waitFor(() => files().length > 0, 'the first screenshot');
      await sleep(500);
      const first = files();
      assert.equal(first[0], 'screen000.bmp');
      await hold(page, 'F12', 80);
      await waitFor(() => files().length > first.length, 'the next screenshot');
      await sleep(500);
      const all = files();
      all.forEach((name, i) => assert.equal(name, `screen${String(i).padStart(3, '0')}.bmp`, 'numbered in turn'));
      const screen = await page.evaluate(() => ({width: screen.width, height: screen.height}));
      for (const name of all) {
        const bmp = readBmp(fs.readFileSync(path.join(downloads, name)));
        assert.equal(bmp.bitsPerPixel, 24, `${name} is 24-bit`);
        assert.deepEqual({width: bmp.width, height: bmp.height}, screen, `${name} is the screen's size`);
      }
      // The canvas's frame at its place in the picture, black around it.
      const bmp = readBmp(fs.readFileSync(path.join(downloads, all[all.length - 1])));
      const place = await page.evaluate(() => Module.lumavethScreenPlace(document.querySelector('canvas.lumaveth-window')));
      assert.deepEqual({width: place.width, height: place.height}, {width: 800, height: 600});
      const middle = picture.average(bmp, place.x + 320, place.y + 240, 160, 120);
      assert.ok(middle.r + middle.g + middle.b > 40, `the sphere in the screenshot: ${JSON.stringify(middle)}`);
      // The canvas's frame-rate text at the canvas's top-left corner, black just outside it.
      assert.ok(picture.count(bmp, place.x, place.y, 120, 30, (p) => p.r > 200 && p.g > 200 && p.b > 200) > 30,
                'the frame-rate text at the canvas\'s corner');
      const outside = picture.average(bmp, place.x - 12, place.y - 12, 10, 610);
      assert.ok(outside.r + outside.g + outside.b < 10, `black beyond the canvas: ${JSON.stringify(outside)}`);
      const written = (await state(page)).files.map((f) => f.name);
      assert.deepEqual(written, all, 'the page handed over each file once');
    });
  },

  // F12 held for seconds: a shot every frame, more than the browser takes as downloads. The page
  // holds a bounded number of shots, each one's bytes leave it once handed over, every shot handed
  // over arrives, the last one is the latest, and the page's memory is back where it was.
  async screenshotsHeldForSeconds(site) {
    await withPage(site, {}, async ({page, downloads, browser}) => {
      await waitForFrames(page, 10);
      const held = await page.evaluate(() => Module.lumavethHeldFiles);
      assert.ok(held >= 1 && held <= 16, `a bound of a few shots (${held})`);
      const memory = async () => {
        const inPage = await page.evaluate(() => {
          let folder = 0;
          const names = [];
          for (const name of Module.FS.readdir('/')) {
            const entry = Module.FS.stat('/' + name);
            if (!Module.FS.isFile(entry.mode)) continue;
            folder += entry.size;
            if (/^screen\d{3}\.bmp$/.test(name)) names.push(name);
          }
          return {folder, names: names.sort(), waiting: Module.lumavethFilesWaiting()};
        });
        return {...inPage, heap: (await page.metrics()).JSHeapUsedSize, renderer: rendererMemory(browser)};
      };
      const before = await memory();
      assert.ok(before.renderer > 0, 'the page\'s process found');
      const shotSize = (await page.evaluate(() => screen.width * screen.height)) * 3 + 54;
      await page.keyboard.down('F12');
      // Held for 5 s, and longer on a slow machine until shots had to replace waiting ones.
      let most = 0;
      for (let second = 1; ; ++second) {
        await sleep(1000);
        const now = await memory();
        most = Math.max(most, now.renderer - before.renderer);
        assert.ok(now.waiting <= held, `at most ${held} shots waiting (${now.waiting})`);
        assert.ok(now.folder <= before.folder + shotSize, `no more than the shot being written in the program's folder (${now.folder} bytes)`);
        const replaced = now.names.length > (await state(page)).files.length + held;
        if (second >= 5 && replaced) break;
        assert.ok(second < 30, `more shots written in 30 s than handed over and waiting (${now.names.length})`);
      }
      await page.keyboard.up('F12');
      await waitFor(async () => (await memory()).waiting === 0, 'every shot waiting handed over');
      const handed = (await state(page)).files;
      const arrived = () => fs.readdirSync(downloads).filter((name) => /^screen\d{3}\.bmp$/.test(name));
      await waitFor(() => arrived().length === handed.length, `${handed.length} downloads`, 20000);
      await sleep(2000);
      const after = await memory();
      const written = after.names.length;
      assert.ok(written > handed.length, `more shots (${written}) than the browser takes as downloads (${handed.length})`);
      assert.deepEqual(arrived().sort(), handed.map((f) => f.name).sort(), 'every shot handed over arrived');
      for (const {name, size} of handed) {
        assert.equal(fs.statSync(path.join(downloads, name)).size, size, `${name} whole`);
        assert.equal(size, shotSize, `${name} is a screen-sized 24-bit picture`);
      }
      assert.deepEqual(handed.slice(0, held).map((f) => f.name), after.names.slice(0, held), 'the first shots in turn');
      assert.equal(handed[handed.length - 1].name, after.names[written - 1], 'the latest shot last');
      assert.equal(after.folder, before.folder, 'the program\'s folder holds no shot\'s bytes');
      assert.ok(after.heap < before.heap + 16e6, `the page's heap back (${before.heap} then ${after.heap} bytes)`);
      assert.ok(after.renderer < before.renderer + 150, `the page's process back (${before.renderer} MB, at most +${most}, then ${after.renderer})`);
    });
  },

  async f4AndBack(site) {
    await withPage(site, {}, async ({page}) => {
      await waitForFrames(page, 10);
      await hold(page, 'F4');
      await waitFor(async () => (await state(page)).fullscreen, 'fullscreen after F4');
      await waitForFrames(page, 10);
      const screen = await page.evaluate(() => ({width: screen.width, height: screen.height}));
      assert.deepEqual((await state(page)).canvas, screen);
      assertEarth(await canvasPicture(page));
      await hold(page, 'F4');
      await waitFor(async () => !(await state(page)).fullscreen, 'windowed after F4');
      await waitForFrames(page, 10);
      assert.deepEqual((await state(page)).canvas, {width: 800, height: 600});
      assertEarth(await canvasPicture(page));
      assert.equal(await page.evaluate(() => document.querySelectorAll('canvas').length), 1, 'one canvas: the display was built again');
    });
  },

  async browserLeavesFullscreen(site) {
    await withPage(site, {}, async ({page}) => {
      await waitForFrames(page, 10);
      await hold(page, 'F4');
      await waitFor(async () => (await state(page)).fullscreen, 'fullscreen after F4');
      await page.evaluate(() => document.exitFullscreen());
      await waitFor(async () => !(await state(page)).fullscreen, 'the browser left fullscreen');
      await waitForFrames(page, 10);
      assert.equal((await state(page)).exitCode, null, 'still running');
      await hold(page, 'F4');
      await waitForFrames(page, 10);
      await hold(page, 'Escape');
      await waitFor(async () => (await state(page)).exitCode !== null, 'the end');
      assert.equal((await state(page)).exitCode, 0);
    });
  },

  async pageNarrowerThanTheWindow(site) {
    await withPage(site, {}, async ({page}) => {
      await waitForFrames(page, 10);
      // The page grows narrower than the canvas: the page's style narrows it, the program gets
      // WM_SIZE, and its back buffer is stretched over the new client area with the sphere round.
      await page.setViewport({width: 700, height: 900});
      await waitFor(async () => (await state(page)).canvas.width === 668, 'the canvas to follow the page');
      await waitForFrames(page, 10);
      assert.deepEqual((await state(page)).canvas, {width: 668, height: 600});
      const shot = await canvasPicture(page);
      assert.deepEqual({width: shot.width, height: shot.height}, {width: 668, height: 600});
      const lit = (p) => p.r + p.g + p.b > 30;
      let left = shot.width, right = -1, top = shot.height, bottom = -1;
      for (let y = 40; y < shot.height; ++y) {
        for (let x = 0; x < shot.width; ++x) {
          if (picture.count(shot, x, y, 1, 1, lit)) {
            left = Math.min(left, x); right = Math.max(right, x); top = Math.min(top, y); bottom = Math.max(bottom, y);
          }
        }
      }
      const aspect = (right - left + 1) / (bottom - top + 1);
      assert.ok(Math.abs(aspect - 1) < 0.05, `the sphere stays round (${right - left + 1} x ${bottom - top + 1})`);
    });
  },

  // Narrowed and widened again, the canvas follows the page back up to the settings' size, as a
  // desktop window made narrower and then wider does; however narrow the page was.
  async pageWidensAgain(site) {
    await withPage(site, {}, async ({page}) => {
      await waitForFrames(page, 10);
      const canvasAfter = async (width, expected) => {
        await page.setViewport({width, height: 900});
        await waitFor(async () => (await state(page)).canvas.width === expected.width, `the canvas ${expected.width} wide in a page ${width} wide`);
        await waitForFrames(page, 3);
        return (await state(page)).canvas;
      };
      // Pages narrower than its 32 pixels of margin show the canvas 0 wide: it keeps the last size
      // it had, 18 pixels after a page 50 wide.
      for (const narrowing of [[[400, 368]], [[50, 18]], [[50, 18], [1, 18]]]) {
        for (const [narrow, width] of narrowing) {
          assert.deepEqual(await canvasAfter(narrow, {width}), {width, height: 600}, `in a page ${narrow} wide`);
        }
        const after = narrowing.map(([narrow]) => narrow).join(' then ');
        assert.deepEqual(await canvasAfter(1280, {width: 800}), {width: 800, height: 600}, `wider again after ${after}`);
        const shot = await canvasPicture(page);
        assert.deepEqual({width: shot.width, height: shot.height}, {width: 800, height: 600}, 'shown at that size');
        assertEarth(shot);
      }
    });
  },

  async browserKeysKeptFromThePage(site) {
    await withPage(site, {}, async ({page}) => {
      await waitForFrames(page, 10);
      // A listener of the page after the program's sees whether the browser may still act on a key.
      await page.evaluate(() => {
        window.keysSeen = [];
        window.addEventListener('keydown', (event) => window.keysSeen.push([event.key, event.defaultPrevented]));
      });
      await hold(page, 'F12', 50);
      await page.keyboard.down('Control');
      await hold(page, 'l', 50);
      await page.keyboard.up('Control');
      await hold(page, 'Tab', 50);
      const seen = await page.evaluate(() => window.keysSeen);
      assert.deepEqual(seen, [['F12', true], ['Control', true], ['l', true], ['Tab', false]]);
      await waitFor(() => page.evaluate(() => document.activeElement.tagName !== 'CANVAS'), 'Tab to leave the canvas');
    });
  },

  async focusLossReleasesKeys(site) {
    await withPage(site, {}, async ({page}) => {
      await waitForFrames(page, 10);
      await page.keyboard.down('p');
      await sleep(250);
      const dark = async () => picture.count(await canvasPicture(page), 300, 200, 200, 200, (p) => p.r + p.g + p.b < 20);
      assert.ok(await dark() > 10000, 'the wireframe while P is held');
      // The canvas loses the keyboard focus while P is still held: the key is released with it.
      await page.evaluate(() => document.activeElement.blur());
      await waitForFrames(page, 5);
      assert.ok(await dark() < 100, 'P was released with the focus: the sphere is solid');
      // P let go elsewhere on the page, then the canvas back: still solid, and still drawing.
      await page.keyboard.up('p');
      await page.click('canvas.lumaveth-window');
      await waitForFrames(page, 5);
      assert.ok(await dark() < 100, 'solid with the focus back');
    });
  },

  async fullscreenFromTheSettings(site) {
    const settings = new TextEncoder().encode('width=640\nheight=480\nfullscreen=y\n');
    await withPage(site, {replace: {'/data/init.txt': settings}}, async ({page}) => {
      // No key or click came yet: the browser refuses fullscreen, and the page asks for a gesture.
      // (Nothing is asked of the page meanwhile: puppeteer's evaluations count as gestures.)
      await sleep(2500);
      await waitFor(() => page.evaluate(() => document.body.classList.contains('lumaveth-wants-gesture')),
                    'the page asking for a click');
      assert.equal((await state(page)).fullscreen, false);
      await page.mouse.click(5, 5);
      await waitFor(async () => (await state(page)).fullscreen, 'fullscreen after the click');
      assert.equal(await page.evaluate(() => document.body.classList.contains('lumaveth-wants-gesture')), false);
      await waitForFrames(page, 5);
      assertEarth(await canvasPicture(page));
    });
  },

  // With the browser's frame limit off (as a benchmark runs it) the loop draws as often as the page
  // gives it a frame, and never collapses to a fraction of a frame a second. Here after the fullscreen
  // question, answered No, on a screen of the window's size (which keeps the window within it, so
  // that the device draws offscreen and stretches its picture onto the canvas).
  async uncappedFrames(site) {
    const browser = {screenWidth: 800, screenHeight: 600, extraArgs: ['--disable-frame-rate-limit', '--disable-gpu-vsync']};
    await withPage(site, {remove: ['/data/init.txt'], browser}, async ({page, errors}) => {
      await waitFor(() => box(page), 'the question');
      await page.keyboard.press('Escape');
      await waitForFrames(page, 10);
      const sample = () => page.evaluate(() => [window.lumavethPage.frames, performance.now()]);
      const [f0, t0] = await sample();
      await sleep(2000);
      const [f1, t1] = await sample();
      const fps = (f1 - f0) / ((t1 - t0) / 1000);
      // The collapse seen uncapped was 0.2 to 0.4 frames a second; how fast the page draws
      // uncapped against a plain page is the benchmark's (tests/web/bench.mjs), since a loaded
      // machine may keep any page below the browser's usual 60.
      assert.ok(fps > 20, `the page keeps drawing without the browser's frame limit: ${fps.toFixed(1)} a second`);
      assertEarth(await canvasPicture(page));
      assert.deepEqual(errors, []);
    });
  },

  // The window's icon is the desktop's: the page shows the browser's own, and the icon's bytes are
  // not part of its download (the desktop builds embed them for LoadIconA).
  async noIconInThePage(site) {
    const wasm = fs.readFileSync(path.join(site, 'lumaveth.wasm'));
    const icon = fs.readFileSync(new URL('../../resources/lumaveth.ico', import.meta.url));
    // Pieces from the icon's directory and from the middle of its pictures.
    for (const at of [0, icon.length >> 2, icon.length >> 1, icon.length - 256]) {
      const piece = icon.subarray(at, at + 64);
      assert.equal(wasm.indexOf(piece), -1, `the icon's bytes at ${at} are not in lumaveth.wasm`);
    }
  },

  async escapeEndsWithZero(site) {
    await withPage(site, {}, async ({page}) => {
      await waitForFrames(page, 10);
      await hold(page, 'Escape');
      await waitFor(async () => (await state(page)).exitCode !== null, 'the end');
      const s = await state(page);
      assert.equal(s.exitCode, 0);
      assert.equal(await page.evaluate(() => document.querySelectorAll('canvas').length), 0, 'the window is gone');
      const status = await page.$eval('#lumaveth-status', (e) => e.textContent);
      assert.match(status, /ended with exit code 0/);
      assert.equal(await page.$eval('#lumaveth-restart', (e) => e.hidden), false, 'a way to start again');
      // No frame and no work of the program afterwards.
      const session = await page.createCDPSession();
      await session.send('Performance.enable');
      const busy = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      const before = await busy();
      await sleep(1000);
      const after = await busy();
      assert.equal((await state(page)).frames, s.frames, 'no frame after the end');
      assert.ok(after - before < 0.05, `the page is idle (${((after - before) * 1000).toFixed(1)} ms of tasks in 1 s)`);
      await page.click('#lumaveth-restart');
      await waitFor(async () => (await state(page).catch(() => ({}))).frames > 5, 'the program started again');
    });
  },

  // keyboard.press sends down and up in one task: both reach the program before its next frame.
  async escapeTappedEndsWithZero(site) {
    await withPage(site, {}, async ({page}) => {
      await waitForFrames(page, 10);
      await page.keyboard.press('Escape');
      await waitFor(async () => (await state(page)).exitCode !== null, 'the end after a tap of Esc');
      assert.equal((await state(page)).exitCode, 0);
    });
  },

  async f12TappedWritesOneShot(site) {
    await withPage(site, {}, async ({page, downloads}) => {
      await waitForFrames(page, 10);
      const files = () => fs.readdirSync(downloads).filter((name) => /^screen\d{3}\.bmp$/.test(name));
      await page.keyboard.press('F12');
      await waitFor(() => files().length > 0, 'the screenshot of a tap of F12');
      await waitForFrames(page, 10);
      await sleep(300);
      assert.deepEqual(files(), ['screen000.bmp'], 'one tap, one shot');
      assert.deepEqual((await state(page)).files.map((f) => f.name), ['screen000.bmp']);
    });
  },
};

// Without a usable texture: the texture's box, then the scene's, then exit code 1.
const englishBoxes = [{caption: 'Error', text: 'Couldn\'t find texture', buttons: ['OK']},
                      {caption: 'ERROR', text: 'Couldn\'t initialize scene.', buttons: ['OK']}];
const textureFailures = {
  noTexture: {remove: ['/data/Earth.JPG']},
  noTextureInSlovak: {remove: ['/data/Earth.JPG'], replace: {'/data/init.txt': new TextEncoder().encode('fullscreen=n\nlanguage=1\n')},
                      boxes: [{caption: 'Error', text: 'Textura Nenajdena', buttons: ['OK']},
                              {caption: 'ERROR', text: 'Chyba pri vytvarani sceny.', buttons: ['OK']}]},
  emptyTexture: {replace: {'/data/Earth.JPG': new Uint8Array(0)}},
  truncatedTexture: {truncate: 20000},
  hostileTexture: {replace: {'/data/Earth.JPG': Uint8Array.from([0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1, 0xFF, 0xD9])}},
  // The map cut in its scan, with the end marker put back: refused, as libjpeg refuses it.
  cutTextureWithEndMarker: {truncate: 20000, endMarker: true},
  // The map's storage more than the GPU process can hold: WebGL loses the context, as Chromium's
  // does on a failed allocation, and the device refuses the texture.
  textureStorageLost: {before: () => {
    const storage = WebGL2RenderingContext.prototype.texStorage2D;
    WebGL2RenderingContext.prototype.texStorage2D = function (target, levels, format, width, height) {
      storage.call(this, target, levels, format, width, height);
      if (width >= 2048) this.getExtension('WEBGL_lose_context').loseContext();
    };
  }},
  // 8192 x 8192 with 896 scans, each decoding every block: refused at once, not decoded for seconds.
  get manyScansTexture() {
    return {replace: {'/data/Earth.JPG': flatProgressive(8192, 8192, everyBitInAScanOfItsOwn())}, boxWithin: 5000};
  },
};
for (const [name, change] of Object.entries(textureFailures)) {
  cases[name] = async (site) => {
    const options = {remove: change.remove, replace: change.replace, before: change.before};
    if (change.truncate) {
      const earth = fs.readFileSync(new URL('../../data/Earth.JPG', import.meta.url));
      const cut = earth.subarray(0, change.truncate);
      options.replace = {'/data/Earth.JPG': change.endMarker ? Buffer.concat([cut, Buffer.from([0xFF, 0xD9])]) : cut};
    }
    await withPage(site, options, async ({page}) => {
      const boxes = [];
      for (let i = 0; i < 2; ++i) {
        const shown = await waitFor(() => box(page), `box ${i + 1}`, i === 0 && change.boxWithin ? change.boxWithin : undefined);
        boxes.push({caption: shown.caption, text: shown.text, buttons: shown.buttons});
        await page.keyboard.press('Enter');
        await waitFor(async () => !(await box(page)) || (await box(page)).text !== shown.text, 'the box to go');
      }
      assert.deepEqual(boxes, change.boxes || englishBoxes);
      await waitFor(async () => (await state(page)).exitCode !== null, 'the end');
      assert.equal((await state(page)).exitCode, 1);
      assert.equal(await box(page), null, 'no box left');
    });
  };
}

Object.assign(cases, pageCases());
// A camera's files, red above blue as stored and tagged with EXIF orientation 6 (a quarter turn to
// show): drawn as stored, as on the desktop, so the sphere is red in the north and blue in the south.
for (const [name, file] of [['cameraTextureWide', 'oriented6_64x32.jpg'], ['cameraTextureSquare', 'oriented6_32x32.jpg']]) {
  cases[name] = async (site) => {
    const bytes = fs.readFileSync(new URL(`../d3dx_texture/fixtures/${file}`, import.meta.url));
    await withPage(site, {replace: {'/data/Earth.JPG': bytes}}, async ({page, errors}) => {
      await waitFor(async () => (await state(page)).frames >= 10 || (await box(page)), 'frames or a box');
      assert.equal(await box(page), null, 'no box');
      const shot = await canvasPicture(page);
      const band = (top) => picture.average(shot, shot.width * 0.4, shot.height * top, shot.width * 0.2, shot.height * 0.1);
      const north = band(0.25), south = band(0.65);
      assert.ok(north.r > 2 * north.b + 20, `red in the north: ${JSON.stringify(north)}`);
      assert.ok(south.b > 2 * south.r + 20, `blue in the south: ${JSON.stringify(south)}`);
      assert.deepEqual(errors, []);
    });
  };
}

const [site, ...only] = process.argv.slice(2);
if (!site) {
  console.error('usage: node suite.mjs SITE_FOLDER [CASE...]');
  process.exit(2);
}
let failed = 0;
for (const name of only.length ? only : Object.keys(cases)) {
  if (!cases[name]) {
    console.error(`no case ${name}`);
    process.exit(2);
  }
  const started = Date.now();
  try {
    await cases[name](path.resolve(site));
    console.log(`ok ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    ++failed;
    console.log(`FAILED ${name}: ${error.stack || error}`);
  }
}
process.exit(failed ? 1 : 0);
