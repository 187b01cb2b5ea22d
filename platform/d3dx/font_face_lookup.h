// Finding the font file for a GDI font description, through fontconfig. Where the face named in
// the description is not installed, fontconfig's substitution rules pick the face a Windows font
// mapper would (for "Arial", the metric-compatible Liberation Sans).
#ifndef LUMAVETH_PLATFORM_D3DX_FONT_FACE_LOOKUP_H
#define LUMAVETH_PLATFORM_D3DX_FONT_FACE_LOOKUP_H

#include <windows.h>

#include <string>

namespace d3dx {

struct FontFaceFile {
    std::string path;
    int index = 0;            // face index inside the file
    std::string family;       // as fontconfig names it, e.g. "Liberation Sans"
    std::string style;        // e.g. "Bold"
    bool scalable = false;    // an outline face; bitmap-only faces are of no use at any size
    bool emboldened = false;  // bold was asked for but the face is not bold: embolden its outlines
    bool slanted = false;     // italic was asked for but the face is upright: slant its outlines
};

// The best installed match for the description's face name, weight and slant; with
// defaultSans, the match for fontconfig's default sans-serif face of that weight and slant
// instead. False when fontconfig knows no font file at all.
bool FindFontFace(const LOGFONTA& logFont, bool defaultSans, FontFaceFile* face);

}  // namespace d3dx

#endif
