// Progressive JPEG files of a flat mid-grey picture, written by hand with any sequence of scans (as
// tests/d3dx_texture/flat_progressive_jpeg.h writes them for the desktop's tests): every
// coefficient is zero, so an 8192 x 8192 file of hundreds of scans stays a few megabytes.

// Every bit of every coefficient of the one component in a scan of its own: 64 x 14 = 896 scans.
export function everyBitInAScanOfItsOwn() {
  const scans = [];
  for (let k = 0; k < 64; ++k) {
    scans.push({ss: k, se: k, ah: 0, al: 13});
    for (let bit = 13; bit > 0; --bit) scans.push({ss: k, se: k, ah: bit, al: bit - 1});
  }
  return scans;
}

// A greyscale file of width x height with the given scans.
export function flatProgressive(width, height, scans) {
  const out = [0xFF, 0xD8];
  const segment = (marker, body) => out.push(0xFF, marker, (body.length + 2) >> 8, (body.length + 2) & 255, ...body);
  segment(0xDB, [0, ...new Array(64).fill(1)]);
  segment(0xC2, [8, height >> 8, height & 255, width >> 8, width & 255, 1, 1, 0x11, 0]);
  // DC: the code "0" for a difference of category 0; AC: the end-of-band runs EOB0 .. EOB14, each a
  // code of four bits.
  segment(0xC4, [0x00, 1, ...new Array(15).fill(0), 0x00,
                 0x10, 0, 0, 0, 15, ...new Array(12).fill(0), ...Array.from({length: 15}, (_, r) => r << 4)]);
  const blocks = Math.ceil(width / 8) * Math.ceil(height / 8);
  for (const scan of scans) {
    segment(0xDA, [1, 1, 0x00, scan.ss, scan.se, (scan.ah << 4) | scan.al]);
    let current = 0, filled = 0;
    const put = (value, bits) => {
      for (let i = bits - 1; i >= 0; --i) {
        current = (current << 1) | ((value >> i) & 1);
        if (++filled === 8) {
          out.push(current);
          if (current === 0xFF) out.push(0);
          current = 0;
          filled = 0;
        }
      }
    };
    if (scan.ss === 0) {
      // A zero bit per block: the DC code "0", or a refinement bit.
      for (let i = 0; i < blocks; i += 8) put(0, Math.min(8, blocks - i));
    } else {
      for (let left = blocks; left > 0;) {
        const run = Math.min(left, 32767);
        const r = 31 - Math.clz32(run);
        put(r, 4);
        put(run - (1 << r), r);
        left -= run;
      }
    }
    while (filled !== 0) put(1, 1);
  }
  out.push(0xFF, 0xD9);
  return Uint8Array.from(out);
}
