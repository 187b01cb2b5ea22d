// The JPEG back end in the browser: the file's structure is walked here (jpeg_structure.h), so
// that the size limits hold before the browser is given anything; the browser's own decoder
// (createImageBitmap) then decodes it while the scans are checked here, so that truncated files are
// refused (also those with an end marker put back after the cut: jpeg_scan_data.h), and its pixels
// are copied out of a WebCodecs frame of the picture (or, where that cannot be had, drawn on a 2D
// canvas and read back), without colour management (as libjpeg leaves colours alone) and with the
// pixels as stored: the EXIF orientation of a camera's file is not applied, as libjpeg and WIC do
// not apply it.
#include <d3d8.h>
#include <emscripten.h>

#include <memory>
#include <new>

#include "platform/d3dx/jpeg_scan_data.h"
#include "platform/d3dx/jpeg_source.h"
#include "platform/d3dx/jpeg_structure.h"
#include "platform/d3dx/ycbcr_texels.h"

// clang-format off
// What every decode here shares: a file's bytes decoded into a bitmap with the options they all
// take (pixels as stored, colours as they are, no premultiplication), a promise of the bitmap or of
// null; and letting go of a decode's picture (a bitmap or a frame) once it has come.
EM_JS(void, lumaveth_define_jpeg_decodes, (), {
    Module.lumavethBitmapOf = (bytes) => createImageBitmap(new Blob([bytes], {type: 'image/jpeg'}),
                                                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none',
                                                            imageOrientation: 'none'}).catch(() => null);
    Module.lumavethLetGo = (decode) => decode.then((picture) => picture && picture.close());
});

// The JPEG files packed with the page (data/) given to the browser's decoder as the program starts,
// before main, so that the decode of one of them that a texture asks for later has run meanwhile.
// Where the browser has a WebCodecs image decoder, that one: it is handed the bytes themselves and
// decodes on a thread of its own while the program keeps the page's thread busy, where a bitmap
// decoded from a Blob waits for turns of the page's thread to go on. A decode is taken only for
// the same bytes, once; those not taken are let go at the first decode asked for, or after 10 s.
EM_JS(void, lumaveth_decode_packed_jpegs, (), {
    const decoder = typeof ImageDecoder === 'function';
    if (!decoder && (typeof createImageBitmap !== 'function' || typeof OffscreenCanvas !== 'function')) return;
    const early = [];
    let names = [];
    try {
        names = FS.readdir('/data');
    } catch (error) {
        return;
    }
    for (const name of names) {
        const lower = name.toLowerCase();
        if (!lower.endsWith('.jpg') && !lower.endsWith('.jpeg')) continue;
        let bytes;
        try {
            bytes = FS.readFile('/data/' + name);
        } catch (error) {
            continue;
        }
        if (bytes.length === 0 || bytes.length > (1 << 24)) continue;
        if (decoder) {
            // Its frame: the picture as stored, in the file's YCbCr planes where it has them.
            const entry = {bytes: bytes, frame: null};
            entry.frame = (async () => {
                let decoding = null;
                try {
                    decoding = new ImageDecoder({data: bytes, type: 'image/jpeg', colorSpaceConversion: 'none'});
                    return (await decoding.decode({frameIndex: 0})).image;
                } catch (error) {
                    return null;
                } finally {
                    if (decoding) decoding.close();
                }
            })();
            early.push(entry);
        } else {
            early.push({bytes: bytes, bitmap: Module.lumavethBitmapOf(bytes)});
        }
    }
    Module.lumavethEarlyJpegs = early;
    setTimeout(() => {
        if (Module.lumavethEarlyJpegs !== early) return;
        Module.lumavethEarlyJpegs = null;
        for (const entry of early) Module.lumavethLetGo(entry.frame || entry.bitmap);
    }, 10000);
});

// Gives the browser the file to decode and returns at once (false without createImageBitmap): the
// decode runs on the browser's own threads while the program goes on, and
// lumaveth_finish_jpeg_decode waits for it.
EM_JS(int, lumaveth_start_jpeg_decode, (const unsigned char* bytes, int size, int orientation), {
    if (typeof createImageBitmap !== 'function' || typeof OffscreenCanvas !== 'function') return 0;
    // imageOrientation 'none' asks for the pixels as stored, but browsers differ in what they do
    // with it (Chromium turned the picture all the same; before 'from-image' existed, 'none' meant
    // "as the file says"). So the browser is asked once with a file of 16 x 8 tagged to turn a
    // quarter: where it comes back 8 x 16, the browser turns pictures, and the turn is undone below.
    // Only a file tagged to be turned needs to know.
    if (orientation !== 1 && Module.lumavethBrowserTurns === undefined) {
        Module.lumavethBrowserTurns = (async () => {
            try {
                const probe = Uint8Array.from(atob("/9j/4QAiRXhpZgAATU0AKgAAAAgAAQESAAMAAAABAAYAAAAAAAD/4AAQSkZJRgABAQAAAQABAAD/2wBDAFA3PEY8MlBGQUZaVVBfeMiCeG5uePWvuZHI////////////////////////////////////////////////////wAALCAAIABABAREA/8QAFAABAAAAAAAAAAAAAAAAAAAAAP/EABQQAQAAAAAAAAAAAAAAAAAAAAD/2gAIAQEAAD8AD//Z"), (c) => c.charCodeAt(0));
                const shown = await createImageBitmap(new Blob([probe], {type: 'image/jpeg'}), {imageOrientation: 'none'});
                const turns = shown.width === 8 && shown.height === 16;
                shown.close();
                return turns;
            } catch (error) {
                return false;
            }
        })();
    }
    const early = Module.lumavethEarlyJpegs || [];
    Module.lumavethEarlyJpegs = null;
    const file = HEAPU8.subarray(bytes, bytes + size);
    const same = (entry) => {
        if (entry.bytes.length !== size) return false;
        for (let i = 0; i < size; ++i) {
            if (entry.bytes[i] !== file[i]) return false;
        }
        return true;
    };
    const taken = early.find(same);
    // A frame is the picture as stored, which is what a file tagged to be turned needs too, but its
    // copy is only trusted for files that are not: those are decoded again into a bitmap below.
    const takenFrame = taken && taken.frame && orientation === 1;
    for (const entry of early) {
        if (entry !== taken || (entry.frame && !takenFrame)) {
            Module.lumavethLetGo(entry.frame || entry.bitmap);
        }
    }
    if (takenFrame) {
        Module.lumavethJpegDecode = {frame: taken.frame, bytes: taken.bytes};
        return 1;
    }
    if (taken && taken.bitmap) {
        Module.lumavethJpegDecode = {bitmap: taken.bitmap};
        return 1;
    }
    Module.lumavethJpegDecode = {bitmap: Module.lumavethBitmapOf(HEAPU8.slice(bytes, bytes + size))};
    return 1;
});

// Waits for the decode lumaveth_start_jpeg_decode started and writes its pixels at out as
// A8R8G8B8 texels: 1 when they are opaque, 2 when their alpha is still to be made opaque; or its
// YCbCr planes at full size into the `capacity` bytes at planes, with each one's offset and stride
// (Y, Cb, Cr) in layout: 3. With out 0 the picture is only let go. 0 when it could not be decoded
// or is not of the size the file's header gave.
EM_ASYNC_JS(int, lumaveth_finish_jpeg_decode, (int width, int height, int orientation, unsigned char* out,
                                                unsigned char* planes, int capacity, int* layout), {
    const decoding = Module.lumavethJpegDecode;
    Module.lumavethJpegDecode = null;
    if (!decoding) return 0;
    // Whether a WebCodecs frame of this byte order copies out as B, G, R and a fourth byte, as a
    // frame of one pixel shows (this Chromium copies the bytes as stored whatever it is asked for).
    const copies = async (format) => {
        const order = {BGRA: [10, 20, 30, 255], BGRX: [10, 20, 30, 0], RGBA: [30, 20, 10, 255],
                       RGBX: [30, 20, 10, 0]}[format];
        if (!order) return false;
        Module.lumavethFrameCopies = Module.lumavethFrameCopies || {};
        if (Module.lumavethFrameCopies[format] === undefined) {
            Module.lumavethFrameCopies[format] = (async () => {
                let pixel;
                try {
                    pixel = new VideoFrame(Uint8Array.from(order), {format: format, codedWidth: 1, codedHeight: 1,
                                                                    timestamp: 0});
                    const copy = new Uint8Array(4);
                    await pixel.copyTo(copy, {format: 'BGRA'});
                    return copy[0] === 10 && copy[1] === 20 && copy[2] === 30;
                } catch (error) {
                    return false;
                } finally {
                    if (pixel) pixel.close();
                }
            })();
        }
        return Module.lumavethFrameCopies[format];
    };
    // The whole of a frame is the picture, at the header's size.
    const whole = (frame) => {
        const shown = frame.visibleRect;
        return frame.codedWidth === width && frame.codedHeight === height && shown && shown.x === 0 &&
               shown.y === 0 && shown.width === width && shown.height === height;
    };
    if (decoding.frame) {
        const frame = await decoding.frame;
        if (frame && !out) {
            frame.close();
            return 0;
        }
        if (frame) {
            try {
                if (whole(frame) && frame.format === 'I444' && planes && frame.allocationSize() <= capacity) {
                    const copied = await frame.copyTo(HEAPU8.subarray(planes, planes + capacity));
                    if (copied.length === 3) {
                        for (let i = 0; i < 3; ++i) {
                            HEAP32[(layout >> 2) + 2 * i] = copied[i].offset;
                            HEAP32[(layout >> 2) + 2 * i + 1] = copied[i].stride;
                        }
                        frame.close();
                        return 3;
                    }
                }
                if (whole(frame) && (await copies(frame.format))) {
                    await frame.copyTo(HEAPU8.subarray(out, out + width * height * 4), {format: 'BGRA'});
                    frame.close();
                    return 2;
                }
            } catch (error) {
                // Decoded into a bitmap instead.
            }
            frame.close();
        }
        if (!out) return 0;
        decoding.bitmap = Module.lumavethBitmapOf(decoding.bytes);
    }
    const bitmap = await decoding.bitmap;
    if (orientation !== 1) Module.lumavethBrowserTurns = await Module.lumavethBrowserTurns;
    if (!bitmap) return 0;
    if (!out) {
        bitmap.close();
        return 0;
    }
    const turned = orientation !== 1 && Module.lumavethBrowserTurns;
    const shownWidth = turned && orientation >= 5 ? height : width;
    const shownHeight = turned && orientation >= 5 ? width : height;
    if (bitmap.width !== shownWidth || bitmap.height !== shownHeight) {
        bitmap.close();
        return 0;
    }
    // Where the browser can, the bitmap's pixels are copied straight into the texels as B, G, R and
    // a fourth byte (a WebCodecs frame of it), which the program then makes opaque (a frame's X byte
    // is only padding): the texels the canvas below gives, without drawing them and reading them
    // back here. Only for a bitmap as stored (a frame of a turned one is not turned).
    if (!turned && typeof VideoFrame === 'function') {
        let frame = null;
        try {
            frame = new VideoFrame(bitmap, {timestamp: 0});
            if (whole(frame) && (await copies(frame.format))) {
                await frame.copyTo(HEAPU8.subarray(out, out + width * height * 4), {format: 'BGRA'});
                frame.close();
                bitmap.close();
                return 2;
            }
        } catch (error) {
            // Drawn on the canvas instead.
        }
        if (frame) frame.close();
    }
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d', {willReadFrequently: true, colorSpace: 'srgb'});
    if (!context) {
        bitmap.close();
        return 0;
    }
    if (turned) {
        // From the bitmap as shown back to the stored pixels: the inverse of each EXIF orientation.
        const w = width, h = height;
        const inverse = {2: [-1, 0, 0, 1, w, 0], 3: [-1, 0, 0, -1, w, h], 4: [1, 0, 0, -1, 0, h],
                         5: [0, 1, 1, 0, 0, 0], 6: [0, -1, 1, 0, 0, h], 7: [0, -1, -1, 0, w, h],
                         8: [0, 1, -1, 0, w, 0]}[orientation];
        context.setTransform(...inverse);
        context.imageSmoothingEnabled = false;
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
// A page that asks for it (the web suite) keeps each picture decoded here: its texels and how they
// were had (1 drawn on a canvas, 2 copied from a frame, 3 from the decoder's planes).
EM_JS(void, lumaveth_record_picture, (const void* texels, int width, int height, int kind), {
    const record = Module['lumavethPictureRecord'];
    if (record) record.push({width: width, height: height, kind: kind,
                             texels: HEAPU8.slice(texels, texels + width * height * 4)});
});
// clang-format on

namespace d3dx {

namespace {

// Runs with the program's static data, once the packed files are in the page's file system.
struct PackedJpegDecodes {
    PackedJpegDecodes() {
        lumaveth_define_jpeg_decodes();
        lumaveth_decode_packed_jpegs();
    }
} packedJpegDecodes;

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
        // The browser decodes while the scans are checked here; a file they show cut short is let
        // go unseen.
        if (!lumaveth_start_jpeg_decode(bytes, static_cast<int>(size), structure.orientation)) return false;
        const bool whole = JpegScanDataIsWhole(bytes, size);
        // Room for the decoder's three planes, where it hands those over (touched only then).
        const std::size_t count = std::size_t{image->width} * image->height;
        std::unique_ptr<unsigned char[]> planes(
            count <= 0x7FFFFFFF / 3 ? new (std::nothrow) unsigned char[count * 3] : nullptr);
        int layout[6] = {};
        const int finished = lumaveth_finish_jpeg_decode(
            static_cast<int>(image->width), static_cast<int>(image->height), structure.orientation,
            whole ? reinterpret_cast<unsigned char*>(image->texels.get()) : nullptr, planes.get(),
            planes ? static_cast<int>(count * 3) : 0, layout);
        if (finished == 2) {
            DWORD* texels = image->texels.get();
            for (std::size_t i = 0; i < count; ++i) texels[i] |= 0xFF000000u;
        }
        const bool read =
            (finished != 3 || TexelsFromPlanes(planes.get(), layout, image)) && finished != 0 && whole;
        if (read) {
            lumaveth_record_picture(image->texels.get(), static_cast<int>(image->width),
                                    static_cast<int>(image->height), finished);
        }
        return read;
    }

private:
    // The picture's Y, Cb and Cr planes at full size, as the decoder laid them out in planes, turned
    // into texels as libjpeg turns them.
    static bool TexelsFromPlanes(const unsigned char* planes, const int layout[6], TexelImage* image) {
        const std::size_t capacity = std::size_t{image->width} * image->height * 3;
        for (int i = 0; i < 3; ++i) {
            const std::size_t end = static_cast<std::size_t>(layout[2 * i]) +
                                    static_cast<std::size_t>(layout[2 * i + 1]) * (image->height - 1) +
                                    image->width;
            if (layout[2 * i] < 0 || layout[2 * i + 1] < static_cast<int>(image->width) || end > capacity)
                return false;
        }
        const auto plane = [&](int i) {
            return YcbcrPlane{planes + layout[2 * i], static_cast<std::size_t>(layout[2 * i + 1])};
        };
        YcbcrToTexels(plane(0), plane(1), plane(2), image->width, image->height, image->texels.get());
        return true;
    }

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
