// The D3DX 8.1 utility calls this program uses: the font, the texture loader, the identity and the
// projection matrix. Implemented in platform/d3dx against the Direct3D 8 interface only.
#ifndef LUMAVETH_D3DX8_H
#define LUMAVETH_D3DX8_H

#include <d3d8.h>

#define D3DX_DEFAULT ((UINT)-1)

#define D3DX_FILTER_NONE (1 << 0)
#define D3DX_FILTER_POINT (2 << 0)
#define D3DX_FILTER_BOX (5 << 0)

#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

// As D3DX's own: the default constructor leaves the elements uninitialised.
typedef struct D3DXMATRIX : public D3DMATRIX {
    D3DXMATRIX() {}
} D3DXMATRIX;

typedef enum _D3DXIMAGE_FILEFORMAT { D3DXIFF_JPG = 1, D3DXIFF_FORCE_DWORD = 0x7fffffff } D3DXIMAGE_FILEFORMAT;

typedef struct _D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
} D3DXIMAGE_INFO;

// {89FAD6A5-024D-49AF-8FE7-F51123B85E25}
inline constexpr IID IID_ID3DXFont = {
    0x89fad6a5, 0x024d, 0x49af, {0x8f, 0xe7, 0xf5, 0x11, 0x23, 0xb8, 0x5e, 0x25}};

struct ID3DXFont : IUnknown {
    STDMETHOD(GetDevice)(IDirect3DDevice8** device) PURE;
    STDMETHOD(GetLogFont)(LOGFONTA* logFont) PURE;
    STDMETHOD(Begin)() PURE;
    STDMETHOD_(INT, DrawTextA)(LPCSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR color) PURE;
    STDMETHOD_(INT, DrawTextW)(LPCWSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR color) PURE;
    STDMETHOD(End)() PURE;
    STDMETHOD(OnLostDevice)() PURE;
    STDMETHOD(OnResetDevice)() PURE;
};

HRESULT WINAPI D3DXCreateFont(IDirect3DDevice8* device, HFONT font, ID3DXFont** result);

HRESULT WINAPI D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, LPCSTR srcFile, UINT width, UINT height,
                                            UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                            IDirect3DTexture8** texture);

// Inline in D3DX as well: out becomes the identity; returns out.
inline D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) out->m[row][column] = row == column ? 1.0f : 0.0f;
    }
    return out;
}

D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf);

#endif
