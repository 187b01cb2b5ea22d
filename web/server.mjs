// A static server of one folder on 127.0.0.1 only, for the web build's page (no file:// page can
// fetch its .wasm). Used by web/serve.sh and by the web suite (tests/web). It answers GET and HEAD
// of paths inside the folder; any other request is refused with a status of its own, and no
// request, however malformed, ends the server.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.jpg': 'image/jpeg', '.JPG': 'image/jpeg', '.webmanifest': 'application/manifest+json',
};

// The file a request target names inside base, or null when it names none: only a path of the
// origin form ("/..."), its query dropped, each segment percent-decoded on its own (a bad escape,
// a NUL or another control character, a slash or backslash inside a segment, "." or ".." refuse
// it). A path that ends in "/" names the folder's index.html.
export function fileOf(base, target) {
  if (typeof target !== 'string' || !target.startsWith('/') || target.length > 4096) return null;
  const pathname = target.replace(/[?#].*$/s, '');
  const names = [];
  for (const segment of pathname.split('/').slice(1)) {
    let name;
    try {
      name = decodeURIComponent(segment);
    } catch (error) {
      return null;  // a malformed escape
    }
    // eslint-disable-next-line no-control-regex
    if (/[\u0000-\u001f\u007f/\\]/.test(name) || name === '.' || name === '..') return null;
    names.push(name);
  }
  if (names[names.length - 1] === '') names[names.length - 1] = 'index.html';
  if (names.includes('')) return null;  // "//" inside the path
  return path.join(base, ...names);
}

function refuse(response, status, headers = {}) {
  response.writeHead(status, {'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store', ...headers});
  response.end(`${status} ${http.STATUS_CODES[status]}\n`);
}

// Serves root on 127.0.0.1:port (0: a free port); resolves with {server, url}.
export function serve(root, port = 0) {
  const base = fs.realpathSync(path.resolve(root));
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      refuse(response, 405, {Allow: 'GET, HEAD'});
      return;
    }
    const file = fileOf(base, request.url);
    if (file === null) {
      refuse(response, 400);
      return;
    }
    // Links inside the folder are followed only where they stay inside it.
    fs.realpath(file, (error, real) => {
      if (error || !(real === base || real.startsWith(base + path.sep))) {
        refuse(response, 404);
        return;
      }
      fs.readFile(real, (readError, bytes) => {
        if (readError) {
          refuse(response, 404);
          return;
        }
        response.writeHead(200, {'Content-Type': types[path.extname(real)] || 'application/octet-stream',
                                 'Content-Length': bytes.length, 'Cache-Control': 'no-store'});
        response.end(request.method === 'HEAD' ? undefined : bytes);
      });
    });
  });
  // A request the HTTP parser cannot read is answered (431 for headers too large, 400 otherwise)
  // and its connection closed.
  server.on('clientError', (error, socket) => {
    if (!socket.writable || socket.destroyed) {
      socket.destroy();
      return;
    }
    const status = error.code === 'HPE_HEADER_OVERFLOW' ? 431 : 400;
    socket.end(`HTTP/1.1 ${status} ${http.STATUS_CODES[status]}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
  });
  // A CONNECT (a tunnel) is no request for a file either; left alone, it would go unanswered.
  server.on('connect', (request, socket) => {
    socket.end(`HTTP/1.1 405 ${http.STATUS_CODES[405]}\r\nAllow: GET, HEAD\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({server, url: `http://127.0.0.1:${server.address().port}/`});
    });
  });
}

// node server.mjs FOLDER [PORT]: serves until interrupted.
if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port] = process.argv.slice(2);
  const {url} = await serve(root || '.', Number(port || 8080));
  console.log(`Lumaveth is served at ${url}`);
}
