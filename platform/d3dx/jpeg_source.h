// What the JPEG core (jpeg_decoder.cpp) asks of a decoding back end: read a file's header, then
// its pixels into a picture of the header's size. One back end is built per platform:
// linux/jpeg_decoder_libjpeg.cpp (libjpeg-turbo), windows/jpeg_decoder_wic.cpp (Windows Imaging
// Component) or web/jpeg_decoder_browser.cpp (the browser's decoder, after web/jpeg_structure.h).
#ifndef LUMAVETH_PLATFORM_D3DX_JPEG_SOURCE_H
#define LUMAVETH_PLATFORM_D3DX_JPEG_SOURCE_H

#include <cstddef>
#include <memory>

#include "platform/d3dx/jpeg_decoder.h"

namespace d3dx {

class JpegSource {
public:
    virtual ~JpegSource() = default;
    // The picture's size and colour model. False for anything that is not a JPEG header.
    virtual bool ReadHeader(JpegInfo* info) = 0;
    // Decodes the whole picture into `image`, already allocated at the header's size, as
    // A8R8G8B8 texels with alpha 255. False when the data is not sound (as far as the back end
    // tells) or the picture is not the header's size.
    virtual bool ReadPixels(TexelImage* image) = 0;
    // True when ReadPixels failed because a termination signal stopped it (jpeg_decoder.h).
    virtual bool Stopped() const { return false; }
};

// A back end over `size` bytes that stay valid while it lives; null when memory runs out.
std::unique_ptr<JpegSource> OpenJpegSource(const BYTE* bytes, std::size_t size, const JpegLimits& limits);

}  // namespace d3dx

#endif
