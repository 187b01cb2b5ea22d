// Holding the page's glyphs against the desktop's. Two rasterizers of one face at one size (the
// browser's canvas text and FreeType with its hinting, both Liberation Sans Bold for Arial)
// differ in anti-aliasing and hinting only: an edge of the box or the rounded advance by a pixel,
// the ink by a quarter at most, its centre by a third of a pixel across and by up to a pixel up or
// down (the hinter snaps bars such as those of '=' and '^' to whole rows), and the shape, softened
// by a pixel, by 41% of its ink at most ('='). A glyph in the canvas's default font (10px
// sans-serif), at a size far off, a missing one, another character's, or one drawn a pixel or more
// out of place across (two up or down) differs by more. A face of the same metrics at the same
// size may not: glyph by glyph it differs about as much as the two rasterizers do.

export const tolerance = {
  edge: 1,            // pixels, each edge of the box and the advance
  inkRatio: 1.33,     // the larger glyph's ink over the smaller's
  centreAcross: 0.6,  // pixels
  centreUpDown: 1.25,
  shape: 0.5,         // the softened coverage's differences over its ink, at the best of three rows
};

function coverageAt(glyph, x, y) {
  const column = x - glyph.left;
  const row = glyph.top - y;
  if (column < 0 || row < 0 || column >= glyph.width || row >= glyph.height) return 0;
  return glyph.coverage[row * glyph.width + column];
}

// The coverage at (x, y) from the pen, softened with its neighbours (weights 1 2 1 each way).
function softAt(glyph, x, y) {
  let sum = 0;
  for (let dy = -1; dy <= 1; ++dy) {
    for (let dx = -1; dx <= 1; ++dx) sum += coverageAt(glyph, x + dx, y + dy) * (dx ? 1 : 2) * (dy ? 1 : 2);
  }
  return sum / 16;
}

// How much the two glyphs' softened coverage differs, as a share of their ink, with b raised by
// `up` rows; the least of the row above, the same row and the row below.
export function shapeDifference(a, b) {
  let least = Infinity;
  for (const up of [-1, 0, 1]) {
    const left = Math.min(a.left, b.left) - 1;
    const right = Math.max(a.left + a.width, b.left + b.width) + 1;
    const top = Math.max(a.top, b.top + up) + 1;
    const bottom = Math.min(a.top - a.height, b.top + up - b.height) - 1;
    let difference = 0;
    let ink = 0;
    for (let y = top; y > bottom; --y) {
      for (let x = left; x < right; ++x) {
        const p = softAt(a, x, y);
        const q = softAt(b, x, y - up);
        difference += Math.abs(p - q);
        ink += Math.max(p, q);
      }
    }
    least = Math.min(least, ink ? difference / ink : 0);
  }
  return least;
}

// The glyph's ink (sum of coverage, in full pixels) and its centre, from its pen on the baseline.
export function ink(glyph) {
  let sum = 0;
  let x = 0;
  let y = 0;
  for (let row = 0; row < glyph.height; ++row) {
    for (let column = 0; column < glyph.width; ++column) {
      const value = glyph.coverage[row * glyph.width + column] / 255;
      sum += value;
      x += value * (glyph.left + column + 0.5);
      y += value * (glyph.top - row - 0.5);
    }
  }
  return sum ? {sum, x: x / sum, y: y / sum} : {sum: 0, x: 0, y: 0};
}

// What differs between the page's glyph and the desktop's, in words; empty when they agree.
export function glyphDifferences(page, desktop) {
  if (!page) return ['not drawn in the page'];
  const problems = [];
  const edges = (g) => ({advance: g.advance, left: g.left, right: g.left + g.width, top: g.top, bottom: g.top - g.height});
  const p = edges(page);
  const d = edges(desktop);
  for (const key of Object.keys(d)) {
    if (Math.abs(p[key] - d[key]) > tolerance.edge) problems.push(`${key} ${p[key]}, on the desktop ${d[key]}`);
  }
  const a = ink(page);
  const b = ink(desktop);
  if (!a.sum !== !b.sum) {
    problems.push(a.sum ? 'coverage where the desktop has none' : 'no coverage');
  } else if (a.sum) {
    const ratio = Math.max(a.sum, b.sum) / Math.min(a.sum, b.sum);
    if (ratio > tolerance.inkRatio) problems.push(`ink ${a.sum.toFixed(1)} pixels, on the desktop ${b.sum.toFixed(1)}`);
    if (Math.abs(a.x - b.x) > tolerance.centreAcross || Math.abs(a.y - b.y) > tolerance.centreUpDown) {
      problems.push(`ink centred at (${a.x.toFixed(2)}, ${a.y.toFixed(2)}), on the desktop (${b.x.toFixed(2)}, ${b.y.toFixed(2)})`);
    }
    const shape = shapeDifference(page, desktop);
    if (shape > tolerance.shape) problems.push(`shape ${(shape * 100).toFixed(0)}% unlike the desktop's`);
  }
  return problems;
}

// A character as a person reads it in a message: '(' (0x28).
export function characterName(code) {
  return `'${String.fromCharCode(code)}' (0x${code.toString(16).toUpperCase().padStart(2, '0')})`;
}

// A glyph of the desktop's dump (coverage in hex) with its coverage as numbers.
export function desktopGlyph(dumped) {
  const coverage = [];
  for (let i = 0; i < dumped.coverage.length; i += 2) coverage.push(parseInt(dumped.coverage.substring(i, i + 2), 16));
  return {...dumped, coverage};
}
