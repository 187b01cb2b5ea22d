// DecodeJpeg: the checks and failures that are the same on every platform (empty input, the size
// limits read from the header before any picture memory is taken, out of memory), around the
// platform's decoding back end (jpeg_source.h).
#include "platform/d3dx/jpeg_decoder.h"

#include <d3dx8.h>

#include "platform/d3dx/jpeg_source.h"

namespace d3dx {

HRESULT DecodeJpeg(const BYTE* bytes, std::size_t size, const JpegLimits& limits, TexelImage* image,
                   JpegInfo* info) {
    image->Reset();
    if (!bytes || size == 0 || size > 0xFFFFFFFFu) return D3DXERR_INVALIDDATA;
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
        return D3DXERR_INVALIDDATA;
    }
    if (info) *info = found;
    return D3D_OK;
}

}  // namespace d3dx
