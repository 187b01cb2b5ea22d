// The entropy-coded data of a JPEG file's scans, read through their Huffman codes without
// decoding the picture: whether every scan holds every block it names. libjpeg refuses a file
// whose scan runs out of data before its last block (a corrupt-data warning, which the Linux back
// end takes as an error), even when an EOI marker follows; the browser's decoder shows such a file
// with its missing part grey, so the web back end asks this first.
//
// Checked: baseline, extended and progressive Huffman-coded frames: every code found in its table,
// enough data for every block, the restart markers in their places and order. Files of other
// kinds (arithmetic coding, lossless, hierarchical) and scans naming a table the file does not
// define (a decoder may use the standard tables) are left to the decoder.
#ifndef LUMAVETH_PLATFORM_D3DX_JPEG_SCAN_DATA_H
#define LUMAVETH_PLATFORM_D3DX_JPEG_SCAN_DATA_H

#include <cstddef>

namespace d3dx {

// False when a scan's data provably ends before all its blocks are coded, holds a code that is in
// no table, or misses a restart marker. The file's markers must have been walked (WalkJpeg) and
// its size checked against the decoder's limits: the check keeps a 64-bit word per block of a
// progressive frame. False as well when that memory cannot be had.
bool JpegScanDataIsWhole(const unsigned char* bytes, std::size_t size);

}  // namespace d3dx

#endif
