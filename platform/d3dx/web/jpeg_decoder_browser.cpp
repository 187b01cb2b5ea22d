// The JPEG back end in the browser: the file's structure is walked here (jpeg_structure.h), so
// that the size limits hold before the browser is given anything and truncated files or files with
// too many scans are refused; the browser's own decoder (createImageBitmap) then decodes it and a
// 2D canvas hands over its pixels, without colour management (as libjpeg leaves colours alone).
#include <d3d8.h>
#include <emscripten.h>

#include <new>

#include "platform/d3dx/jpeg_source.h"
#include "platform/d3dx/web/jpeg_structure.h"

// clang-format off
EM_ASYNC_JS(int, lumaveth_decode_jpeg, (const unsigned char* bytes, int size, int width, int height,
                                        unsigned char* out), {
    if (typeof createImageBitmap !== 'function' || typeof OffscreenCanvas !== 'function') return 0;
    const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'image/jpeg'});
    let bitmap;
    try {
        bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    } catch (error) {
        return 0;
    }
    if (bitmap.width !== width || bitmap.height !== height) {
        bitmap.close();
        return 0;
    }
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d', {willReadFrequently: true, colorSpace: 'srgb'});
    if (!context) {
        bitmap.close();
        return 0;
    }
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    const rgba = context.getImageData(0, 0, width, height).data;
    // R, G, B, A from the canvas; B, G, R, A (A8R8G8B8 texels) for the program, opaque. A texel
    // at a time where the texels are aligned (WebAssembly's memory is little-endian: the canvas's
    // 0xAABBGGRR becomes 0xFFRRGGBB), else a byte at a time.
    const count = width * height;
    if ((out & 3) === 0) {
        const from = new Uint32Array(rgba.buffer, rgba.byteOffset, count);
        const to = HEAPU32.subarray(out >> 2, (out >> 2) + count);
        for (let i = 0; i < count; ++i) {
            const p = from[i];
            to[i] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >>> 16) & 0xFF);
        }
        return 1;
    }
    const texels = HEAPU8.subarray(out, out + count * 4);
    for (let i = 0; i < texels.length; i += 4) {
        texels[i] = rgba[i + 2];
        texels[i + 1] = rgba[i + 1];
        texels[i + 2] = rgba[i];
        texels[i + 3] = 255;
    }
    return 1;
});
// clang-format on

namespace d3dx {

namespace {

class BrowserSource final : public JpegSource {
public:
    BrowserSource(const BYTE* bytes, std::size_t size, const JpegLimits& limits)
        : bytes(bytes), size(size), limits(limits) {}

    bool ReadHeader(JpegInfo* info) override {
        if (size > 0x7FFFFFFF || !WalkJpeg(bytes, size, limits.maxScans, &structure)) return false;
        if (structure.components != 1 && structure.components != 3 && structure.components != 4) return false;
        info->width = structure.width;
        info->height = structure.height;
        info->greyscale = structure.components == 1;
        return true;
    }

    bool ReadPixels(TexelImage* image) override {
        if (!structure.complete || structure.scans > limits.maxScans) return false;
        if (image->width != structure.width || image->height != structure.height) return false;
        return lumaveth_decode_jpeg(bytes, static_cast<int>(size), static_cast<int>(image->width),
                                    static_cast<int>(image->height),
                                    reinterpret_cast<unsigned char*>(image->texels.get())) != 0;
    }

private:
    const BYTE* bytes;
    std::size_t size;
    JpegLimits limits;
    JpegStructure structure;
};

}  // namespace

std::unique_ptr<JpegSource> OpenJpegSource(const BYTE* bytes, std::size_t size, const JpegLimits& limits) {
    return std::unique_ptr<JpegSource>(new (std::nothrow) BrowserSource(bytes, size, limits));
}

}  // namespace d3dx
