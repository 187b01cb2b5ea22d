// DecodeJpeg: the checks and failures that are the same on every platform (empty input, the work of
// the scans, the size limits read from the header before any picture memory is taken, out of
// memory), around the platform's decoding back end (jpeg_source.h).
#include "platform/d3dx/jpeg_decoder.h"

#include <d3dx8.h>

#include "platform/d3dx/jpeg_source.h"
#include "platform/d3dx/jpeg_structure.h"

namespace d3dx {

namespace {

// True when the file's markers end as a whole file ends and its scans are within the limits. Every
// back end refuses a file that does not end so, but WIC and the browser only after decoding what
// they could, which could be scans this walk never counted.
bool WholeAndWithinLimits(const BYTE* bytes, std::size_t size, const JpegLimits& limits) {
    JpegStructure structure;
    if (!WalkJpeg(bytes, size, limits.maxScans, &structure) || !structure.complete) return false;
    const std::uint64_t allowed =
        std::uint64_t{limits.maxScanPasses} * structure.pictureBlocks + limits.freeScanBlocks;
    return structure.scans <= limits.maxScans && structure.scanBlocks <= allowed;
}

}  // namespace

HRESULT DecodeJpeg(const BYTE* bytes, std::size_t size, const JpegLimits& limits, TexelImage* image,
                   JpegInfo* info) {
    image->Reset();
    if (!bytes || size == 0 || size > 0xFFFFFFFFu) return D3DXERR_INVALIDDATA;
    if (!WholeAndWithinLimits(bytes, size, limits)) return D3DXERR_INVALIDDATA;
    std::unique_ptr<JpegSource> source = OpenJpegSource(bytes, size, limits);
    if (!source) return E_OUTOFMEMORY;
    JpegInfo found;
    if (!source->ReadHeader(&found)) return D3DXERR_INVALIDDATA;
    if (found.width == 0 || found.height == 0 || found.width > limits.maxWidth ||
        found.height > limits.maxHeight) {
        return D3DXERR_INVALIDDATA;
    }
    if (!image->Allocate(found.width, found.height)) return E_OUTOFMEMORY;
    if (!source->ReadPixels(image)) {
        image->Reset();
        return source->Stopped() ? E_ABORT : D3DXERR_INVALIDDATA;
    }
    if (info) *info = found;
    return D3D_OK;
}

}  // namespace d3dx
