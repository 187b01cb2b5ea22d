// Whether headless Chromium can run in its sandbox here, and the flag it needs when not. Chromium
// sandboxes its renderers in new user namespaces where the kernel lets a plain user make them, and
// otherwise through Debian's setuid helper (chromium-sandbox); with neither it does not start at
// all, and as root it refuses the sandbox. The suite's page is its own, served on 127.0.0.1: where
// no sandbox can be had, the browser runs without one rather than not at all.
//   node tests/web/sandbox.mjs    says which, in one line
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const chromiumPath = process.env.LUMAVETH_CHROMIUM || '/usr/bin/chromium';

// The setuid helper Chromium looks for: CHROME_DEVEL_SANDBOX, else beside Debian's browser.
function setuidHelper() {
  return process.env.CHROME_DEVEL_SANDBOX || '/usr/lib/chromium/chrome-sandbox';
}

// Runs the command for at most 10 s with nothing of its output shown: whether it ended with 0.
function succeeds(command, args) {
  const result = spawnSync(command, args, {stdio: 'ignore', timeout: 10000});
  return result.status === 0;
}

// Whether headless Chromium, sandboxed, reads a page: the setuid helper speaks only to Chromium,
// so Chromium is what tries it (a second or two).
function chromiumRunsSandboxed() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveth-chromium-'));
  try {
    const result = spawnSync(chromiumPath, ['--headless=new', `--user-data-dir=${profile}`, '--disable-gpu',
                                            '--no-first-run', '--dump-dom', 'data:text/html,<p>sandboxed</p>'],
                             {encoding: 'utf8', timeout: 30000, stdio: ['ignore', 'pipe', 'ignore'],
                              env: {...process.env, XDG_CONFIG_HOME: path.join(profile, 'config'),
                                    XDG_CACHE_HOME: path.join(profile, 'cache')}});
    return result.status === 0 && (result.stdout || '').includes('<p>sandboxed</p>');
  } finally {
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// {sandbox: true or false, how: a line that says which and why}.
export function sandboxChoice() {
  if (process.getuid && process.getuid() === 0) {
    return {sandbox: false, how: 'Chromium runs without its sandbox: it refuses one as root'};
  }
  // The namespaces a renderer's sandbox is made of: a user, a process and a network namespace.
  if (succeeds('unshare', ['--user', '--pid', '--net', '--fork', 'true'])) {
    return {sandbox: true, how: 'Chromium runs in its sandbox (user namespaces)'};
  }
  const helper = setuidHelper();
  let stat = null;
  try {
    stat = fs.statSync(helper);
  } catch (error) {
    // None installed.
  }
  // A nosuid mount or a container without the privileges stops the helper even where it is there.
  if (stat && stat.uid === 0 && (stat.mode & 0o4000) && chromiumRunsSandboxed()) {
    return {sandbox: true, how: `Chromium runs in its sandbox (the setuid ${path.basename(helper)})`};
  }
  const why = stat ? `${helper} does not work here` : `no setuid ${helper} (Debian's chromium-sandbox)`;
  return {
    sandbox: false,
    how: `Chromium runs without its sandbox: no user namespaces here (as in a chroot or a container) and ${why}`,
  };
}

// The arguments that give Chromium the choice made here.
export function sandboxArgs() {
  return sandboxChoice().sandbox ? [] : ['--no-sandbox'];
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  console.log(`web suite: ${sandboxChoice().how}`);
}
