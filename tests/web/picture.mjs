// Pictures the suite looks at: PNG screenshots of the page (8-bit RGB or RGBA, not interlaced)
// decoded here, and sums over rectangles of them.
import zlib from 'node:zlib';

export function decodePng(buffer) {
  const bytes = Buffer.from(buffer);
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      channels = {2: 3, 6: 4}[body[9]];
      if (!channels) throw new Error('only RGB and RGBA PNGs');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : (pb <= pc ? up : upLeft);
      }
      line[i] = (line[i] + add) & 0xFF;
    }
    for (let x = 0; x < width; ++x) {
      line.copy(pixels, (y * width + x) * 3, x * channels, x * channels + 3);
    }
    previous = line;
  }
  return {width, height, pixels};
}

function* region(picture, x, y, w, h) {
  const x0 = Math.max(0, Math.floor(x)), y0 = Math.max(0, Math.floor(y));
  const x1 = Math.min(picture.width, Math.floor(x + w)), y1 = Math.min(picture.height, Math.floor(y + h));
  for (let j = y0; j < y1; ++j) {
    for (let i = x0; i < x1; ++i) {
      const at = (j * picture.width + i) * 3;
      yield {at, r: picture.pixels[at], g: picture.pixels[at + 1], b: picture.pixels[at + 2]};
    }
  }
}

export function average(picture, x, y, w, h) {
  let r = 0, g = 0, b = 0, n = 0;
  for (const p of region(picture, x, y, w, h)) {
    r += p.r; g += p.g; b += p.b; ++n;
  }
  return n ? {r: r / n, g: g / n, b: b / n} : {r: 0, g: 0, b: 0};
}

export function count(picture, x, y, w, h, test) {
  let n = 0;
  for (const p of region(picture, x, y, w, h)) if (test(p)) ++n;
  return n;
}

// Pixels of the rectangle that differ between two pictures of one size (by more than 40 in a
// channel, unless a test is given).
export function differs(a, b, x, y, w, h, test) {
  let n = 0;
  for (const p of region(a, x, y, w, h)) {
    const q = {r: b.pixels[p.at], g: b.pixels[p.at + 1], b: b.pixels[p.at + 2]};
    const different = test ? test(p, q)
                           : Math.abs(p.r - q.r) > 40 || Math.abs(p.g - q.g) > 40 || Math.abs(p.b - q.b) > 40;
    if (different) ++n;
  }
  return n;
}
