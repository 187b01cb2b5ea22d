// Debian's Chromium, headless, driven over the DevTools protocol by puppeteer-core: a fresh
// profile folder each time, removed with the browser, and the browser's process group ended when
// it is closed, so that nothing of it outlives a test.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {spawnSync} from 'node:child_process';
import {createRequire} from 'node:module';

import {sandboxArgs} from './sandbox.mjs';

// puppeteer-core lives in a folder of the build (tests/web/install.sh), not beside these files:
// LUMAVETH_WEB_PACKAGES names it, build-web/web-packages of this checkout otherwise.
const packages = process.env.LUMAVETH_WEB_PACKAGES ||
  path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../build-web/web-packages');
const puppeteer = createRequire(path.join(packages, 'package.json'))('puppeteer-core');

export const chromiumPath = process.env.LUMAVETH_CHROMIUM || '/usr/bin/chromium';

// A browser that ends before it answers over the pipe leaves puppeteer with only "Target closed":
// the error gets what Chromium itself says when it is started alone with the same arguments.
function withChromiumsWords(error, args) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveth-chromium-'));
  try {
    const alone = args.filter((arg) => !arg.startsWith('--user-data-dir='));
    const result = spawnSync(chromiumPath, [...alone, `--user-data-dir=${profile}`, '--dump-dom', 'about:blank'],
                             {encoding: 'utf8', timeout: 30000, stdio: ['ignore', 'ignore', 'pipe'],
                              env: {...process.env, XDG_CONFIG_HOME: path.join(profile, 'config'),
                                    XDG_CACHE_HOME: path.join(profile, 'cache')}});
    const said = (result.stderr || '').split('\n').filter((line) => line.trim()).slice(-12).join('\n');
    if (said) error.message += `\nChromium, started alone with these arguments, said:\n${said}`;
  } finally {
    fs.rmSync(profile, {recursive: true, force: true});
  }
  return error;
}

export async function launch({width = 1280, height = 1024, screenWidth = width, screenHeight = height,
                              extraArgs = []} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveth-chromium-'));
  const args = [
    '--headless=new', `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
    // The screen headless Chromium reports (800 x 600 unless told) is the program's display.
    `--screen-info={${screenWidth}x${screenHeight}}`,
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-default-apps',
    '--disable-sync', '--no-first-run', '--no-default-browser-check', '--disable-extensions',
    '--metrics-recording-only', '--disable-breakpad', '--mute-audio',
    // A page in the background keeps its timers and frames: the tests' page is never in front.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
    ...extraArgs,
  ];
  // Without its sandbox only where none can be had (tests/web/sandbox.mjs; test.sh says which).
  args.push(...sandboxArgs());
  let browser;
  try {
    // Over a pipe rather than a port: the browser ends by itself when this process ends, however it ends.
    // Chromium keeps crash reports under XDG_CONFIG_HOME and GLib a cache under XDG_CACHE_HOME,
    // whatever the profile folder: both go into the profile, removed with it, not the user's home.
    const env = {...process.env, XDG_CONFIG_HOME: path.join(profile, 'config'),
                 XDG_CACHE_HOME: path.join(profile, 'cache')};
    browser = await puppeteer.launch({executablePath: chromiumPath, headless: true, args, pipe: true, env,
                                          userDataDir: profile, dumpio: Boolean(process.env.LUMAVETH_DUMPIO),
                                          defaultViewport: null});
  } catch (error) {
    fs.rmSync(profile, {recursive: true, force: true});
    throw withChromiumsWords(error, args);
  }
  const process_ = browser.process();
  const close = async () => {
    try {
      await browser.close();
    } catch (error) {
      // Already gone.
    }
    if (process_ && process_.pid) {
      // The browser's helper processes share its process group: all of it goes, and the test
      // ends only once none of it is left.
      const alive = () => {
        try {
          process.kill(-process_.pid, 0);
          return true;
        } catch (error) {
          return false;
        }
      };
      if (alive()) process.kill(-process_.pid, 'SIGKILL');
      for (let i = 0; i < 100 && alive(); ++i) await new Promise((resolve) => setTimeout(resolve, 50));
    }
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}
