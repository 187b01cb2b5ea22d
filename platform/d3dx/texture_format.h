// Texture formats the loader can write, the order in which it tries them for a requested format,
// and the conversion of A8R8G8B8 texels into each of them.
#ifndef LUMAVETH_PLATFORM_D3DX_TEXTURE_FORMAT_H
#define LUMAVETH_PLATFORM_D3DX_TEXTURE_FORMAT_H

#include <d3d8.h>

namespace d3dx {

constexpr int maxFormatCandidates = 8;

// Bytes of one texel, or 0 for a format the loader cannot write.
UINT BytesPerTexel(D3DFORMAT format);
bool FormatHasAlpha(D3DFORMAT format);

// The formats to try, best first, for `requested` (D3DFMT_UNKNOWN: the file's own, 8 bits per
// channel). With `wantAlpha` (a colour key, or a requested format with alpha) the formats with
// alpha come first; the others follow as a last resort. Returns how many were written to `out`;
// 0 when the loader cannot write `requested` at all.
int FormatCandidates(D3DFORMAT requested, bool wantAlpha, D3DFORMAT out[maxFormatCandidates]);

// Writes `count` A8R8G8B8 texels as `format` to `out`, each channel rounded to the nearest value
// the format holds. X formats get their unused bits set; L8 is the Rec. 601 luma.
void WriteTexelRow(const DWORD* texels, UINT count, D3DFORMAT format, BYTE* out);

// The first candidate for `requested` that the device's Direct3D object reports as a texture
// format on the current display format. D3DERR_NOTAVAILABLE when none is, E_NOTIMPL when the
// loader cannot write `requested`; other failures of the device are passed on.
HRESULT ChooseTextureFormat(IDirect3DDevice8* device, const D3DCAPS8& caps, D3DFORMAT requested,
                            bool wantAlpha, DWORD usage, D3DFORMAT* chosen);

}  // namespace d3dx

#endif
