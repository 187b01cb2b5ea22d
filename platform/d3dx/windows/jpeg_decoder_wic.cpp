// The JPEG back end on Windows: the Windows Imaging Component decodes the file from memory and
// converts it to 32-bit BGRA (A8R8G8B8 texels). COM is started for the decoding and ended once
// every WIC object is released. Only files WIC recognises as JPEG are accepted.
#include <windows.h>

#include <objbase.h>
#include <wincodec.h>

#include <new>

#include "platform/d3dx/jpeg_source.h"

namespace d3dx {

namespace {

// Turns one in-memory JPEG into 32-bit texels in two steps over shared members. The constructor
// keeps the byte range and joins COM; ReadHeader builds factory, stream, decoder and frame, each
// made from an earlier one, and reports the size; ReadPixels converts that same frame into the
// caller's image. ReadPixels therefore needs a ReadHeader that succeeded, and the destructor gives
// back whatever was built.
template <typename T>
void ReleaseOf(T** object) {
    // Null is skipped because ReadHeader may have stopped part way, leaving the later members
    // unset.
    if (*object != nullptr) {
        (*object)->Release();
        *object = nullptr;
    }
}

class WicSource final : public JpegSource {
public:
    WicSource(const BYTE* bytes, std::size_t size) : bytes(bytes), size(size) {
        HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // On failure, such as a thread already in another COM mode, no count was taken, so the
        // destructor must not give one back.
        comStarted = SUCCEEDED(hr);  // S_FALSE too: this thread had COM already, the count goes up
    }

    ~WicSource() override {
        // Dependent objects go first, and CoUninitialize comes last because releasing an interface
        // after COM has shut down could call into an unloaded library.
        ReleaseOf(&frame);
        ReleaseOf(&decoder);
        ReleaseOf(&stream);
        ReleaseOf(&factory);
        if (comStarted) CoUninitialize();
    }

    bool ReadHeader(JpegInfo* info) override {
        // The chain stops at the first failure, so no call uses a pointer that an earlier one
        // failed to set. The memory stream reads the caller's bytes in place, so they must outlive
        // this object.
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) ||
            FAILED(factory->CreateStream(&stream)) ||
            FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size))) ||
            FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                    &decoder))) {
            return false;
        }
        GUID container = {};
        if (FAILED(decoder->GetContainerFormat(&container)) ||
            !IsEqualGUID(container, GUID_ContainerFormatJpeg) || FAILED(decoder->GetFrame(0, &frame))) {
            return false;
        }
        UINT width = 0;
        UINT height = 0;
        WICPixelFormatGUID format = {};
        if (FAILED(frame->GetSize(&width, &height)) || FAILED(frame->GetPixelFormat(&format))) {
            return false;
        }
        info->width = width;
        info->height = height;
        info->greyscale = IsEqualGUID(format, GUID_WICPixelFormat8bppGray);
        return true;
    }

    bool ReadPixels(TexelImage* image) override {
        IWICFormatConverter* converter = nullptr;
        if (FAILED(factory->CreateFormatConverter(&converter))) {
            return false;
        }
        const UINT stride = image->width * 4;
        // At the limit, 8192 * 4 gives a stride of 32768 and a size of 268435456, which fits a
        // UINT.
        const UINT bufferSize = stride * image->height;  // within 8192 x 8192 x 4 by the core's limits
        bool decoded =
            SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                            nullptr, 0.0, WICBitmapPaletteTypeCustom));
        UINT width = 0;
        UINT height = 0;
        // The null rectangle below copies the whole frame, so its size must match the image that
        // the stride and buffer were computed from.
        decoded = decoded && SUCCEEDED(converter->GetSize(&width, &height)) && width == image->width &&
                  height == image->height;
        decoded = decoded && SUCCEEDED(converter->CopyPixels(nullptr, stride, bufferSize,
                                                             reinterpret_cast<BYTE*>(image->texels.get())));
        converter->Release();
        return decoded;
    }

private:
    const BYTE* bytes;
    std::size_t size;
    bool comStarted = false;
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
};

}  // namespace

std::unique_ptr<JpegSource> OpenJpegSource(const BYTE* bytes, std::size_t size,
                                           const JpegLimits& /*limits*/) {
    // A failed allocation yields a null pointer; a COM failure shows only later, when ReadHeader
    // returns false.
    return std::unique_ptr<JpegSource>(new (std::nothrow) WicSource(bytes, size));
}

}  // namespace d3dx
