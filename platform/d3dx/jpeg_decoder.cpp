#include "platform/d3dx/jpeg_decoder.h"

#include <d3dx8.h>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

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
        if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > monitor->maxScans) {
            std::longjmp(*monitor->jump, 1);
        }
    }
}

// Everything the decoding touches lives here, in the caller's frame, so that nothing of it is lost
// when libjpeg jumps out of the middle of the work.
struct DecodeState {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    ProgressMonitor progress;
    HRESULT result;
    TexelImage* image;
    JpegInfo* info;
};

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

// Runs libjpeg from header to end. Returns false when an error jumped back here or a check
// failed; state->result then says why. No object with a destructor may live in this frame,
// since longjmp skips destructors.
bool RunDecoder(DecodeState* state, const BYTE* bytes, std::size_t size, const JpegLimits& limits) {
    jpeg_decompress_struct* cinfo = &state->cinfo;
    if (setjmp(state->errors.jump)) {
        state->result = D3DXERR_INVALIDDATA;
        return false;
    }
    jpeg_create_decompress(cinfo);
    state->progress.pub.progress_monitor = CheckProgress;
    state->progress.maxScans = limits.maxScans;
    state->progress.jump = &state->errors.jump;
    cinfo->progress = &state->progress.pub;
    jpeg_mem_src(cinfo, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);

    if (cinfo->image_width == 0 || cinfo->image_height == 0 || cinfo->image_width > limits.maxWidth ||
        cinfo->image_height > limits.maxHeight) {
        state->result = D3DXERR_INVALIDDATA;
        return false;
    }
    bool cmyk = false;
    switch (cinfo->jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB:
            // Little-endian B, G, R, A bytes are A8R8G8B8 texels.
            cinfo->out_color_space = JCS_EXT_BGRA;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            cinfo->out_color_space = JCS_CMYK;
            cmyk = true;
            break;
        default:
            state->result = D3DXERR_INVALIDDATA;
            return false;
    }
    state->info->width = cinfo->image_width;
    state->info->height = cinfo->image_height;
    state->info->greyscale = cinfo->jpeg_color_space == JCS_GRAYSCALE;

    if (!state->image->Allocate(cinfo->image_width, cinfo->image_height)) {
        state->result = E_OUTOFMEMORY;
        return false;
    }
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != state->image->width || cinfo->output_height != state->image->height ||
        cinfo->output_components != 4) {
        state->result = D3DXERR_INVALIDDATA;
        return false;
    }
    JSAMPARRAY cmykRow = cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                            JPOOL_IMAGE, cinfo->output_width * 4, 1)
                              : nullptr;
    while (cinfo->output_scanline < cinfo->output_height) {
        DWORD* out = state->image->Row(cinfo->output_scanline);
        if (cmyk) {
            if (jpeg_read_scanlines(cinfo, cmykRow, 1) != 1) break;
            ConvertCmykRow(cmykRow[0], cinfo->output_width, cinfo->saw_Adobe_marker, out);
        } else {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(out);
            if (jpeg_read_scanlines(cinfo, &row, 1) != 1) break;
        }
    }
    if (cinfo->output_scanline != cinfo->output_height) {
        state->result = D3DXERR_INVALIDDATA;
        return false;
    }
    jpeg_finish_decompress(cinfo);
    state->result = D3D_OK;
    return true;
}

}  // namespace

HRESULT DecodeJpeg(const BYTE* bytes, std::size_t size, const JpegLimits& limits, TexelImage* image,
                   JpegInfo* info) {
    image->Reset();
    if (!bytes || size == 0 || size > 0xFFFFFFFFu) return D3DXERR_INVALIDDATA;
    JpegInfo found;
    DecodeState state{};
    state.cinfo.err = jpeg_std_error(&state.errors.pub);
    state.errors.pub.error_exit = ErrorExit;
    state.errors.pub.emit_message = EmitMessage;
    state.errors.pub.output_message = OutputMessage;
    state.image = image;
    state.info = &found;
    const bool decoded = RunDecoder(&state, bytes, size, limits);
    jpeg_destroy_decompress(&state.cinfo);
    if (!decoded) {
        image->Reset();
        return FAILED(state.result) ? state.result : D3DXERR_INVALIDDATA;
    }
    if (info) *info = found;
    return D3D_OK;
}

}  // namespace d3dx
