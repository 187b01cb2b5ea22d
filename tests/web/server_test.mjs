// The page's server (web/server.mjs) against malformed and hostile requests, sent as raw bytes
// over a socket so that no client tidies them first: each is answered, the server goes on, and
// nothing outside the served folder comes back.
//   node --test server_test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import {serve} from '../../web/server.mjs';

const secret = 'NOT-FOR-THE-PAGE';

// A site folder with a page, a file in a subfolder and a link out of it; a secret beside the site.
function makeSite() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaveth-server-'));
  const site = path.join(top, 'site');
  fs.mkdirSync(path.join(site, 'data'), {recursive: true});
  fs.writeFileSync(path.join(site, 'index.html'), '<!DOCTYPE html><title>page</title>');
  fs.writeFileSync(path.join(site, 'data', 'init.txt'), 'width=800\n');
  fs.writeFileSync(path.join(top, 'secret.txt'), secret);
  fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'out.txt'));
  return {top, site};
}

// Sends the raw request and resolves with the status and the whole answer as text.
function send(port, raw) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    socket.setTimeout(5000, () => socket.destroy(new Error('no answer within 5 s')));
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', reject);
    socket.on('close', () => {
      const text = Buffer.concat(chunks).toString('latin1');
      const match = /^HTTP\/1\.[01] (\d{3})/.exec(text);
      resolve({status: match ? Number(match[1]) : null, text});
    });
    socket.write(raw);
  });
}
const get = (target, method = 'GET') => `${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`;

test('malformed and hostile requests are answered, the server goes on, nothing outside the site comes back', async () => {
  const {top, site} = makeSite();
  const {server, url} = await serve(site);
  const port = new URL(url).port;
  try {
    const cases = [
      // Bad escapes and bytes no file name holds.
      ['/%', 400], ['/%E0%A4%A', 400], ['/%00', 400], ['/index.html%00.js', 400], ['/%ZZ', 400], ['/data%2finit.txt', 400],
      ['/%0a', 400],
      // ".." and "." in any spelling, and a backslash, which names no folder here.
      ['/../secret.txt', 400], ['/data/../../secret.txt', 400], ['/%2e%2e/secret.txt', 400], ['/%2E%2E%2Fsecret.txt', 400],
      ['/.%2e/secret.txt', 400], ['/..%5csecret.txt', 400], ['/%252e%252e/secret.txt', 404], ['/./index.html', 400],
      ['/%C0%AE%C0%AE/secret.txt', 400],
      // A link inside the site to a file outside it.
      ['/out.txt', 404],
      // Absolute, authority and other forms, and paths that start with "//".
      ['http://127.0.0.1/index.html', 400], ['http://127.0.0.1/../secret.txt', 400], ['//etc/passwd', 400],
      ['127.0.0.1:80', 400], ['*', 400], ['index.html', 400],
      // Very long paths: beyond the server's own limit, and beyond what the HTTP parser reads.
      [`/${'a'.repeat(5000)}`, 400], [`/${'a/'.repeat(20000)}`, 431],
      // Methods other than GET and HEAD.
      ['/index.html', 405, 'POST'], ['/index.html', 405, 'PUT'], ['/index.html', 405, 'DELETE'], ['/', 405, 'OPTIONS'],
      ['127.0.0.1:443', 405, 'CONNECT'], ['/', 405, 'TRACE'],
      // What the page asks for, and a name that is not there.
      ['/', 200], ['/index.html?v=1', 200], ['/data/init.txt', 200], ['/data/', 404], ['/missing.js', 404],
      ['/index.html', 200, 'HEAD'],
    ];
    const answers = [];
    for (const [target, status, method] of cases) {
      const answer = await send(port, get(target, method));
      answers.push([`${method || 'GET'} ${target.length > 60 ? `${target.slice(0, 60)}...` : target}`, answer.status]);
      assert.ok(!answer.text.includes(secret), `${method || 'GET'} ${target.slice(0, 60)} gave the secret away`);
    }
    assert.deepEqual(answers, cases.map(([target, status, method]) =>
      [`${method || 'GET'} ${target.length > 60 ? `${target.slice(0, 60)}...` : target}`, status]));
    // Bytes that are no HTTP at all, then the page again.
    assert.equal((await send(port, 'GET /\x00 HTTP/1.1\r\n\r\n')).status, 400);
    assert.equal((await send(port, '\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03')).status, 400);
    const page = await send(port, get('/'));
    assert.equal(page.status, 200);
    assert.match(page.text, /<title>page<\/title>/);
    const head = await send(port, get('/index.html', 'HEAD'));
    assert.doesNotMatch(head.text, /<title>/, 'HEAD has no body');
  } finally {
    await new Promise((resolve) => server.close(resolve));
    fs.rmSync(top, {recursive: true, force: true});
  }
});
