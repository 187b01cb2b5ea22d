// The JPEG back end on Linux: libjpeg-turbo, every error and corrupt-data warning turned into a
// failure through setjmp/longjmp, progressive files limited in their number of scans, and the
// decoding stopped by a termination signal (termination_watch.h) at libjpeg's next progress report:
// once per row of blocks of each scan, once per row of the output.
#include <d3dx8.h>

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

#include "platform/d3dx/jpeg_source.h"
#include "platform/d3dx/termination_watch.h"

namespace d3dx {

namespace {

// libjpeg's default error handler prints and calls exit(); this one jumps back to the decoder.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

struct ProgressMonitor {
    jpeg_progress_mgr pub;
    int maxScans;
    std::jmp_buf* jump;
    const TerminationWatch* watch;  // set while the pixels are read
    bool stopped;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Level -1 is a corrupt-data warning: treated as an error. Higher levels are trace messages.
void EmitMessage(j_common_ptr cinfo, int msgLevel) {
    if (msgLevel < 0) {
        cinfo->err->num_warnings++;
        ErrorExit(cinfo);
    }
}

void OutputMessage(j_common_ptr) {}

void CheckProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
        if (monitor->watch && monitor->watch->Arrived()) {
            monitor->stopped = true;
            std::longjmp(*monitor->jump, 1);
        }
        if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > monitor->maxScans) {
            std::longjmp(*monitor->jump, 1);
        }
    }
}

inline BYTE Product255(UINT a, UINT b) { return static_cast<BYTE>((a * b + 127) / 255); }

// CMYK scanlines to A8R8G8B8. Adobe writes the four values inverted (0 = full ink).
void ConvertCmykRow(const JSAMPLE* in, UINT width, bool inverted, DWORD* out) {
    for (UINT x = 0; x < width; ++x, in += 4) {
        UINT c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = Argb(255, Product255(c, k), Product255(m, k), Product255(y, k));
    }
}

// Everything the decoding touches lives in this object, so that nothing of it is lost when
// libjpeg jumps out of the middle of the work. The two steps set their own jump target; no object
// with a destructor may live in their frames, since longjmp skips destructors.
class LibjpegSource final : public JpegSource {
public:
    LibjpegSource(const BYTE* bytes, std::size_t size, const JpegLimits& limits) {
        cinfo.err = jpeg_std_error(&errors.pub);
        errors.pub.error_exit = ErrorExit;
        errors.pub.emit_message = EmitMessage;
        errors.pub.output_message = OutputMessage;
        progress.pub.progress_monitor = CheckProgress;
        progress.maxScans = limits.maxScans;
        progress.jump = &errors.jump;
        this->bytes = bytes;
        this->size = size;
    }

    ~LibjpegSource() override {
        if (created) jpeg_destroy_decompress(&cinfo);
    }

    bool ReadHeader(JpegInfo* info) override {
        if (setjmp(errors.jump)) {
            return false;
        }
        created = true;  // destroying a half-created decompressor is safe
        jpeg_create_decompress(&cinfo);
        cinfo.progress = &progress.pub;
        jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
        jpeg_read_header(&cinfo, TRUE);
        switch (cinfo.jpeg_color_space) {
            case JCS_GRAYSCALE:
            case JCS_YCbCr:
            case JCS_RGB:
                // Little-endian B, G, R, A bytes are A8R8G8B8 texels.
                cinfo.out_color_space = JCS_EXT_BGRA;
                break;
            case JCS_CMYK:
            case JCS_YCCK:
                cinfo.out_color_space = JCS_CMYK;
                cmyk = true;
                break;
            default:
                return false;
        }
        info->width = cinfo.image_width;
        info->height = cinfo.image_height;
        info->greyscale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
        return true;
    }

    bool ReadPixels(TexelImage* image) override {
        // The watch lives in the caller's frame: longjmp must not skip its destructor.
        TerminationWatch watch;
        progress.watch = &watch;
        const bool read = ReadPixelsWatched(image);
        progress.watch = nullptr;
        return read;
    }

    bool Stopped() const override { return progress.stopped; }

private:
    bool ReadPixelsWatched(TexelImage* image) {
        if (setjmp(errors.jump)) {
            return false;
        }
        jpeg_start_decompress(&cinfo);
        if (cinfo.output_width != image->width || cinfo.output_height != image->height ||
            cinfo.output_components != 4) {
            return false;
        }
        JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                               JPOOL_IMAGE, cinfo.output_width * 4, 1)
                                  : nullptr;
        while (cinfo.output_scanline < cinfo.output_height) {
            DWORD* out = image->Row(cinfo.output_scanline);
            if (cmyk) {
                if (jpeg_read_scanlines(&cinfo, cmykRow, 1) != 1) break;
                ConvertCmykRow(cmykRow[0], cinfo.output_width, cinfo.saw_Adobe_marker, out);
            } else {
                JSAMPROW row = reinterpret_cast<JSAMPROW>(out);
                if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
            }
        }
        if (cinfo.output_scanline != cinfo.output_height) {
            return false;
        }
        jpeg_finish_decompress(&cinfo);
        return true;
    }

    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    ProgressMonitor progress{};
    const BYTE* bytes = nullptr;
    std::size_t size = 0;
    bool created = false;
    bool cmyk = false;
};

}  // namespace

std::unique_ptr<JpegSource> OpenJpegSource(const BYTE* bytes, std::size_t size, const JpegLimits& limits) {
    return std::unique_ptr<JpegSource>(new (std::nothrow) LibjpegSource(bytes, size, limits));
}

}  // namespace d3dx
