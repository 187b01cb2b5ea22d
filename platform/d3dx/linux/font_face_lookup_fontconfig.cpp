// fontconfig's answer to a GDI font description: the file, face and style that stand in for it.
#include "platform/d3dx/font_face_lookup.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace d3dx {

namespace {

constexpr int semiBold = 600;

std::string FaceName(const LOGFONTA& logFont) {
    // GDI does not require the name to be terminated when it fills all LF_FACESIZE bytes.
    return std::string(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
}

int RequestedWeight(const LOGFONTA& logFont) {
    LONG weight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
    if (weight < 1) weight = 1;
    if (weight > 1000) weight = 1000;
    return static_cast<int>(weight);
}

std::string StringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
        return std::string();
    }
    return reinterpret_cast<const char*>(value);
}

}  // namespace

bool FindFontFace(const LOGFONTA& logFont, bool defaultSans, FontFaceFile* face) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return false;
    }
    std::string family = defaultSans ? std::string("sans-serif") : FaceName(logFont);
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    int weight = RequestedWeight(logFont);
    bool italic = logFont.lfItalic != 0;
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return false;
    }
    FontFaceFile found;
    found.path = StringOf(match, FC_FILE);
    found.family = StringOf(match, FC_FAMILY);
    found.style = StringOf(match, FC_STYLE);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
        // The upper bits of a variable font's index name a named instance; the face is the low part.
        found.index = index & 0xFFFF;
    }
    FcBool scalable = FcFalse;
    found.scalable = FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
    int matchedWeight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
    int matchedSlant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
    FcPatternDestroy(match);

    // GDI synthesises bold and italic from the regular face when the family has no such member.
    found.emboldened = weight >= semiBold && matchedWeight < FC_WEIGHT_DEMIBOLD;
    found.slanted = italic && matchedSlant == FC_SLANT_ROMAN;
    if (found.path.empty()) {
        return false;
    }
    *face = found;
    return true;
}

}  // namespace d3dx
