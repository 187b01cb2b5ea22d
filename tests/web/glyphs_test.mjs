// The comparison of glyphs (glyphs.mjs) on the desktop's own glyphs: what it must let through and
// what it must name. LUMAVETH_GLYPH_DUMP names the desktop glyph dumper (tests/web/glyph_dump.cpp).
//   node glyphs_test.mjs
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import test from 'node:test';
import * as glyphs from './glyphs.mjs';

const dumper = process.env.LUMAVETH_GLYPH_DUMP;
const dump = (...args) => {
  const dumped = JSON.parse(execFileSync(dumper, args, {encoding: 'utf8'}));
  return Object.fromEntries(Object.entries(dumped.glyphs).map(([code, glyph]) => [code, glyphs.desktopGlyph(glyph)]));
};
const program = dump();
const code = (character) => character.charCodeAt(0);
const moved = (glyph, across, up) => ({...glyph, left: glyph.left + across, top: glyph.top + up});

test('a glyph is like itself, and like itself a pixel higher or lower (the hinters disagree that much)', () => {
  for (let c = 0x20; c <= 0x7E; ++c) {
    assert.deepEqual(glyphs.glyphDifferences(program[c], program[c]), [], glyphs.characterName(c));
    assert.deepEqual(glyphs.glyphDifferences(moved(program[c], 0, 1), program[c]), [], glyphs.characterName(c));
  }
});

test('a glyph missing, blank or out of place is named', () => {
  const paren = program[code('(')];
  const cases = [
    {what: 'not drawn', page: undefined, expect: /not drawn in the page/},
    {what: 'blank', page: {...paren, width: 0, height: 0, coverage: []}, expect: /no coverage/},
    {what: 'coverage for a space', page: {...paren, advance: program[0x20].advance}, desktop: program[0x20], expect: /coverage where the desktop has none/},
    {what: 'a pixel to the right', page: moved(paren, 1, 0), expect: /ink centred at/},
    {what: 'a pixel to the left', page: moved(paren, -1, 0), expect: /ink centred at/},
    {what: 'two pixels up', page: moved(paren, 0, 2), expect: /top 18, on the desktop 16/},
    {what: 'the next glyph\'s place: 7 pixels to the left', page: moved(paren, -7, 0), expect: /left -6, on the desktop 1/},
    {what: 'a wider advance', page: {...paren, advance: paren.advance + 2}, expect: /advance 9, on the desktop 7/},
    {what: 'another glyph', page: program[code(')')], expect: /shape/},
  ];
  for (const {what, page, desktop = paren, expect} of cases) {
    assert.match(glyphs.glyphDifferences(page, desktop).join('; '), expect, what);
  }
});

// A canvas's default font is 10px sans-serif. Each glyph of the program's own texts in it, or at
// a size far off, must fail. (A face of the same metrics at the same size, Liberation Serif for
// one, differs from the desktop's by glyph about as much as the two rasterizers do: that shows in
// a line of text, not glyph by glyph.)
test('the program\'s glyphs in the canvas\'s default font or at another size are named', () => {
  const texts = 'Program: Lumaveth (frames per second) Programmer: Quellorin - quellorin.example Controls: ' +
                'F12 - take screenshot H - help 0123456789.e+ Naprogramoval: Pouzivane klavesy: ulozi obrazovku do subora ' +
                'pocet obrazkov za sekundu';
  const used = [...new Set(texts.replace(/ /g, ''))];
  for (const [what, other] of [['10 pixels high in DejaVu Sans', dump('10', 'DejaVu Sans')], ['18 pixels high', dump('18')]]) {
    const passing = used.filter((c) => glyphs.glyphDifferences(other[code(c)], program[code(c)]).length === 0);
    assert.deepEqual(passing, [], `glyphs ${what} taken for the program's`);
  }
});
