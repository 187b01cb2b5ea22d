// ID3DXFont over the Direct3D 8 interface, and D3DXCreateFont.
//
// [X] D3DXCreateFont from a GDI font (GetObjectA): the named face or its fontconfig substitute,
//     else the default sans face; bold and italic synthesised where the face lacks them
// [X] height as GDI maps it: positive = cell height (internal leading included), negative = em
// [X] glyphs of all 8-bit ANSI (Windows-1252) codes rendered once into one texture, created with
//     CreateTexture and filled with LockRect; nothing is allocated while drawing
// [X] DrawTextA: DT_LEFT | DT_TOP with clipping to the rectangle, DT_NOCLIP, DT_CALCRECT, line
//     breaks at CR, LF and CR LF; returns the text's height
// [X] DrawTextW: the UTF-16 text in the ANSI code page ("?" for what it lacks), then as DrawTextA
// [ ] DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM, DT_WORDBREAK, DT_SINGLELINE: drawn as DT_LEFT | DT_TOP
// [X] Begin / End bracket any number of DrawTextA calls and put back every device state they changed
//     (through two state blocks where the device records them); DrawTextA outside them brackets itself
// [X] QueryInterface answers IUnknown and ID3DXFont
// [X] OnLostDevice / OnResetDevice: the glyph texture is managed and survives a reset; an open
//     Begin is ended at OnLostDevice
#include <d3dx8.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/d3dx/font_charset.h"
#include "platform/d3dx/font_device_state.h"
#include "platform/d3dx/font_glyphs.h"
#include "platform/d3dx/font_interface.h"
#include "platform/d3dx/font_layout.h"

namespace d3dx {

namespace {

constexpr int batchGlyphs = 256;  // quads per DrawPrimitiveUP; longer texts are drawn in batches

// The ANSI code of a UTF-16 unit, "?" where the code page has none (surrogates among them).
char UnicodeToAnsi(WCHAR unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
    for (unsigned code = 0x80; code < 0xA0; ++code) {
        if (AnsiToUnicode(static_cast<unsigned char>(code)) == unit) return static_cast<char>(code);
    }
    return '?';
}

// A8R8G8B8 where the device takes it as a texture, else A4R4G4B4.
D3DFORMAT GlyphTextureFormat(IDirect3DDevice8* device) {
    IDirect3D8* direct3d = nullptr;
    D3DCAPS8 caps = {};
    D3DDISPLAYMODE mode = {};
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    if (FAILED(device->GetDirect3D(&direct3d)) || direct3d == nullptr) {
        return format;
    }
    if (SUCCEEDED(device->GetDeviceCaps(&caps)) && SUCCEEDED(device->GetDisplayMode(&mode))) {
        for (D3DFORMAT candidate : {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}) {
            if (SUCCEEDED(direct3d->CheckDeviceFormat(caps.AdapterOrdinal, caps.DeviceType, mode.Format, 0,
                                                      D3DRTYPE_TEXTURE, candidate))) {
                format = candidate;
                break;
            }
        }
    }
    direct3d->Release();
    return format;
}

// White in every texel, the glyph coverage in alpha.
HRESULT FillGlyphTexture(IDirect3DTexture8* texture, D3DFORMAT format, const FontGlyphs& glyphs,
                         const std::vector<unsigned char>& coverage) {
    D3DLOCKED_RECT locked = {};
    HRESULT result = texture->LockRect(0, &locked, nullptr, 0);
    if (FAILED(result)) {
        return result;
    }
    if (locked.pBits == nullptr) {
        texture->UnlockRect(0);
        return E_FAIL;
    }
    for (int y = 0; y < glyphs.atlasHeight; ++y) {
        const unsigned char* source = &coverage[static_cast<size_t>(y) * glyphs.atlasWidth];
        unsigned char* row =
            static_cast<unsigned char*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch;
        for (int x = 0; x < glyphs.atlasWidth; ++x) {
            if (format == D3DFMT_A8R8G8B8) {
                DWORD texel = (static_cast<DWORD>(source[x]) << 24) | 0x00FFFFFFu;
                std::memcpy(row + 4 * x, &texel, 4);
            } else {
                WORD texel = static_cast<WORD>(((source[x] >> 4) << 12) | 0x0FFF);
                std::memcpy(row + 2 * x, &texel, 2);
            }
        }
    }
    return texture->UnlockRect(0);
}

class Font final : public com::Object<ID3DXFont, com::RefCounter> {
public:
    Font(IDirect3DDevice8* device, const LOGFONTA& logFont) : device(device), logFont(logFont) {
        device->AddRef();
    }

    HRESULT Create(HFONT font) {
        std::vector<unsigned char> coverage;
        HRESULT result = BuildFontGlyphs(logFont, &glyphs, &coverage, font);
        if (FAILED(result)) {
            return result;
        }
        format = GlyphTextureFormat(device);
        result = device->CreateTexture(glyphs.atlasWidth, glyphs.atlasHeight, 1, 0, format, D3DPOOL_MANAGED,
                                       &texture);
        if (FAILED(result)) {
            return result;  // a texture handed out with the failure goes with the font
        }
        if (texture == nullptr) {
            return E_FAIL;
        }
        result = FillGlyphTexture(texture, format, glyphs, coverage);
        if (SUCCEEDED(result)) {
            state.Record(device, texture);
        }
        return result;
    }

    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** result) override {
        if (result == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        device->AddRef();
        *result = device;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetLogFont(LOGFONTA* result) override {
        if (result == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        *result = logFont;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Begin() override {
        if (begun) {
            return D3DERR_INVALIDCALL;
        }
        state.Apply(device, texture);
        begun = true;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE End() override {
        if (!begun) {
            return D3DERR_INVALIDCALL;
        }
        state.Restore(device);
        begun = false;
        return S_OK;
    }

    INT STDMETHODCALLTYPE DrawTextA(LPCSTR text, INT count, LPRECT rect, DWORD format,
                                    D3DCOLOR color) override {
        if (text == nullptr || rect == nullptr || count < -1) {
            return 0;
        }
        if (count == -1) {
            count = static_cast<INT>(std::strlen(text));
        }
        int width = 0;
        int lines = 0;
        MeasureText(glyphs, text, count, &width, &lines);
        int height = lines * glyphs.cellHeight;
        if ((format & DT_CALCRECT) != 0) {
            rect->right = rect->left + width;
            rect->bottom = rect->top + height;
            return height;
        }
        if (count == 0) {
            return 0;
        }
        bool ownBracket = !begun;
        if (ownBracket) {
            Begin();
        }
        Draw(text, count, *rect, (format & DT_NOCLIP) == 0, color);
        if (ownBracket) {
            End();
        }
        return height;
    }

    INT STDMETHODCALLTYPE DrawTextW(LPCWSTR text, INT count, LPRECT rect, DWORD format,
                                    D3DCOLOR color) override {
        if (text == nullptr || rect == nullptr || count < -1) {
            return 0;
        }
        if (count == -1) {
            count = 0;
            while (text[count] != 0) {
                ++count;
            }
        }
        // The buffer grows to the longest text drawn and is kept, so a steady text allocates once.
        ansiText.clear();
        for (INT i = 0; i < count; ++i) {
            const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < count &&
                              text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
            ansiText.push_back(UnicodeToAnsi(text[i]));
            if (pair) {
                ++i;
            }
        }
        return DrawTextA(ansiText.data(), static_cast<INT>(ansiText.size()), rect, format, color);
    }

    // A device reset deletes state blocks: the font's go before it and are made again after it.
    HRESULT STDMETHODCALLTYPE OnLostDevice() override {
        if (begun) {
            End();
        }
        state.Forget(device);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE OnResetDevice() override {
        state.Record(device, texture);
        return S_OK;
    }

private:
    ~Font() {
        if (begun) {
            End();
        }
        // The blocks hold the glyph texture.
        state.Forget(device);
        if (texture != nullptr) {
            texture->Release();
        }
        // The device goes last: its final reference may destroy it.
        device->Release();
    }

    void Draw(const char* text, int count, const RECT& rect, bool clipped, D3DCOLOR color) {
        const RECT* clip = clipped ? &rect : nullptr;
        int used = 0;
        int penX = rect.left;
        long lineTop = rect.top;
        for (int i = 0; i < count;) {
            int breakLength = LineBreakLength(text, count, i);
            if (breakLength > 0) {
                penX = rect.left;
                lineTop += glyphs.cellHeight;
                i += breakLength;
                continue;
            }
            unsigned char code = static_cast<unsigned char>(text[i++]);
            if (clipped && (lineTop >= rect.bottom || penX >= rect.right)) {
                continue;  // nothing of it can show; the line may still end and the next start inside
            }
            used += GlyphQuad(glyphs, code, penX, static_cast<int>(lineTop) + glyphs.ascent, clip, color,
                              &vertices[used]);
            penX += glyphs.glyphs[code].advance;
            if (used == batchGlyphs * fontQuadVertices) {
                Flush(used);
                used = 0;
            }
        }
        Flush(used);
    }

    void Flush(int used) {
        if (used > 0) {
            device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, used / 3, vertices, sizeof(FontVertex));
        }
    }

    IDirect3DDevice8* device;
    LOGFONTA logFont;
    IDirect3DTexture8* texture = nullptr;
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    FontGlyphs glyphs;
    FontDeviceState state;
    bool begun = false;
    std::string ansiText;
    FontVertex vertices[batchGlyphs * fontQuadVertices];
};

}  // namespace

}  // namespace d3dx

HRESULT WINAPI D3DXCreateFont(IDirect3DDevice8* device, HFONT font, ID3DXFont** result) {
    if (result != nullptr) {
        *result = nullptr;
    }
    if (device == nullptr || font == nullptr || result == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    LOGFONTA logFont = {};
    if (GetObjectA(font, sizeof(logFont), &logFont) != static_cast<int>(sizeof(logFont))) {
        return D3DERR_INVALIDCALL;
    }
    d3dx::Font* created = new (std::nothrow) d3dx::Font(device, logFont);
    if (created == nullptr) {
        return E_OUTOFMEMORY;
    }
    HRESULT hr = created->Create(font);
    if (FAILED(hr)) {
        created->Release();
        return hr;
    }
    *result = created;
    return S_OK;
}
