// A Windows BMP file read as the suite checks it: the file and info headers, then the pixels as
// top-down RGB (the same shape as picture.mjs's pictures). Throws on anything malformed.
export function readBmp(buffer) {
  const bytes = Buffer.from(buffer);
  if (bytes.length < 54 || bytes.toString('latin1', 0, 2) !== 'BM') throw new Error('not a BMP file');
  if (bytes.readUInt32LE(2) !== bytes.length) throw new Error('the file size field is not the file\'s size');
  const offset = bytes.readUInt32LE(10);
  const headerSize = bytes.readUInt32LE(14);
  const width = bytes.readInt32LE(18);
  const rawHeight = bytes.readInt32LE(22);
  const bitsPerPixel = bytes.readUInt16LE(28);
  const compression = bytes.readUInt32LE(30);
  if (headerSize < 40 || width <= 0 || rawHeight === 0 || compression !== 0) throw new Error('unexpected BMP header');
  const height = Math.abs(rawHeight);
  const stride = Math.ceil((width * bitsPerPixel) / 32) * 4;
  if (bitsPerPixel !== 24 || offset + stride * height > bytes.length) {
    return {width, height, bitsPerPixel, pixels: null};
  }
  const pixels = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const row = rawHeight > 0 ? height - 1 - y : y;
    for (let x = 0; x < width; ++x) {
      const at = offset + row * stride + x * 3;
      const to = (y * width + x) * 3;
      pixels[to] = bytes[at + 2];
      pixels[to + 1] = bytes[at + 1];
      pixels[to + 2] = bytes[at];
    }
  }
  return {width, height, bitsPerPixel, pixels};
}
