// The texture formats the loader writes, the candidates tried for a requested format, and the
// conversion of A8R8G8B8 texels into each.
#include "platform/d3dx/texture_format.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/com/pixel_formats.h"

namespace d3dx {

UINT BytesPerTexel(D3DFORMAT format) {
    // Depth formats report 0 whatever their size, and FormatCandidates and WriteTexelRow both take
    // 0 as a format they cannot write.
    return formats::IsDepthFormat(format) ? 0 : formats::BytesPerPixel(format);
}

bool FormatHasAlpha(D3DFORMAT format) { return formats::HasAlpha(format); }

namespace {

bool Is16Bit(D3DFORMAT format) { return BytesPerTexel(format) == 2; }

// A format already listed keeps its earlier, better place, so FormatCandidates can name its
// fallbacks without checking what is there. The six fixed formats and the requested one make at
// most seven entries, within the array's eight.
void Append(D3DFORMAT format, D3DFORMAT out[maxFormatCandidates], int* count) {
    for (int i = 0; i < *count; ++i) {
        if (out[i] == format) return;
    }
    if (*count < maxFormatCandidates) out[(*count)++] = format;
}

}  // namespace

// Builds the list from the most to the least wanted. For D3DFMT_R5G6B5 with wantAlpha the order is
// A1R5G5B5, A4R4G4B4, A8R8G8B8, R5G6B5, X1R5G5B5, X8R8G8B8: alpha outranks the requested format,
// and 16-bit formats come before 32-bit ones within each group.
int FormatCandidates(D3DFORMAT requested, bool wantAlpha, D3DFORMAT out[maxFormatCandidates]) {
    if (requested != D3DFMT_UNKNOWN && BytesPerTexel(requested) == 0) return 0;
    int count = 0;
    const bool small = Is16Bit(requested);
    if (wantAlpha || FormatHasAlpha(requested)) {
        if (FormatHasAlpha(requested)) Append(requested, out, &count);
        if (small) {
            Append(D3DFMT_A1R5G5B5, out, &count);
            Append(D3DFMT_A4R4G4B4, out, &count);
        }
        Append(D3DFMT_A8R8G8B8, out, &count);
        Append(D3DFMT_A1R5G5B5, out, &count);
        Append(D3DFMT_A4R4G4B4, out, &count);
    }
    if (requested != D3DFMT_UNKNOWN && !FormatHasAlpha(requested)) Append(requested, out, &count);
    if (small) {
        Append(D3DFMT_R5G6B5, out, &count);
        Append(D3DFMT_X1R5G5B5, out, &count);
    }
    Append(D3DFMT_X8R8G8B8, out, &count);
    Append(D3DFMT_R5G6B5, out, &count);
    Append(D3DFMT_X1R5G5B5, out, &count);
    // Without wantAlpha these are the last resort; when the alpha block above has run, Append
    // drops them as duplicates.
    Append(D3DFMT_A8R8G8B8, out, &count);
    Append(D3DFMT_A1R5G5B5, out, &count);
    Append(D3DFMT_A4R4G4B4, out, &count);
    return count;
}

void WriteTexelRow(const DWORD* texels, UINT count, D3DFORMAT format, BYTE* out) {
    if (format == D3DFMT_A8R8G8B8 && std::endian::native == std::endian::little) {
        // The texels already are A8R8G8B8 values, stored least significant byte first.
        std::memcpy(out, texels, static_cast<std::size_t>(count) * 4);
        return;
    }
    if (format == D3DFMT_X8R8G8B8) {
        // The same with the unused byte set, as for any X format.
        for (UINT i = 0; i < count; ++i, out += 4) {
            const DWORD value = texels[i] | 0xFF000000u;
            // Shifts fix the byte order in memory as blue, green, red, unused, whatever the byte
            // order of the host.
            out[0] = static_cast<BYTE>(value);
            out[1] = static_cast<BYTE>(value >> 8);
            out[2] = static_cast<BYTE>(value >> 16);
            out[3] = static_cast<BYTE>(value >> 24);
        }
        return;
    }
    const formats::PixelFormat* row = formats::Find(format);
    // For a format that cannot be written, out is left untouched and the caller is not told, so
    // the format should come from ChooseTextureFormat.
    if (row == nullptr || BytesPerTexel(format) == 0) return;
    for (UINT i = 0; i < count; ++i, out += row->bytesPerPixel) formats::FromArgb(*row, texels[i], out);
}

HRESULT ChooseTextureFormat(IDirect3DDevice8* device, const D3DCAPS8& caps, D3DFORMAT requested,
                            bool wantAlpha, DWORD usage, D3DFORMAT* chosen) {
    D3DFORMAT candidates[maxFormatCandidates];
    const int count = FormatCandidates(requested, wantAlpha, candidates);
    if (count == 0) return E_NOTIMPL;

    IDirect3D8* direct3d = nullptr;
    HRESULT hr = device->GetDirect3D(&direct3d);
    if (FAILED(hr)) return hr;
    if (!direct3d) return D3DERR_INVALIDCALL;
    // Texture formats are checked against the format of the display the device runs on.
    D3DDISPLAYMODE mode{};
    // A failed or unknown display mode does not end the search; X8R8G8B8 stands in for it.
    const D3DFORMAT adapterFormat = SUCCEEDED(device->GetDisplayMode(&mode)) && mode.Format != D3DFMT_UNKNOWN
                                        ? mode.Format
                                        : D3DFMT_X8R8G8B8;
    // This result stands when the device accepts no candidate, and *chosen is then left as it was.
    hr = D3DERR_NOTAVAILABLE;
    for (int i = 0; i < count; ++i) {
        if (SUCCEEDED(direct3d->CheckDeviceFormat(caps.AdapterOrdinal, caps.DeviceType, adapterFormat, usage,
                                                  D3DRTYPE_TEXTURE, candidates[i]))) {
            *chosen = candidates[i];
            hr = D3D_OK;
            break;
        }
    }
    // GetDirect3D added a reference, so the loop leaves by break, not return, to reach this
    // Release on success too.
    direct3d->Release();
    return hr;
}

}  // namespace d3dx
