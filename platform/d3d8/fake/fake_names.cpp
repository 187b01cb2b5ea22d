// The name tables of the recording device's log.
#include "platform/d3d8/fake/fake_names.h"

#include <cstdio>
#include <initializer_list>

namespace fake {

namespace {

// One row of a name table. NameIn searches a list of rows for a number taken as one value, FlagsIn
// takes the number apart bit by bit. The name points at a string literal, so a row owns nothing
// and can be copied freely.
struct Named {
    DWORD value;
    const char* name;
};

// The # operator turns the argument into text before macros are expanded, so D3DTS_WORLD, itself a
// macro, keeps that name while the cast yields its number, 256. The cast also brings enumerators
// and macro constants to one type.
#define NAMED(value) \
    Named { static_cast<DWORD>(value), #value }

using Names = std::initializer_list<Named>;

// Matches by equality from front to back, so of two rows with the same number the first one gives
// the name.
std::string NameIn(Names names, DWORD value) {
    for (const Named& named : names) {
        // The text is copied into the returned string, so the result outlives the temporary lists
        // that some callers build for a single call.
        if (named.value == value) return named.name;
    }
    return std::to_string(value);
}

// Names come out in table order, not in bit order. A row with value 0 must not be added: it would
// match whatever the flags are.
std::string FlagsIn(Names names, DWORD flags) {
    // Without this, 0 would match no row and leave no rest, and the log would show an empty
    // argument.
    if (flags == 0) return "0";
    std::string text;
    for (const Named& named : names) {
        // All bits of a row have to be set, so a name of several bits is not written for a partial
        // match.
        if ((flags & named.value) != named.value) continue;
        text += text.empty() ? "" : "|";
        text += named.name;
        // Bits already named are taken out, so that what remains after the loop is just the part
        // without a name.
        flags &= ~named.value;
    }
    if (flags != 0) {
        char rest[16];
        // Ten characters and the terminator at most for a 32-bit value, so 16 are enough. The cast
        // makes the argument fit %lx whatever type DWORD is.
        std::snprintf(rest, sizeof rest, "0x%lx", static_cast<unsigned long>(flags));
        text += text.empty() ? "" : "|";
        text += rest;
    }
    return text;
}

// A row here names the state only. Its value is still logged as a plain number until
// RenderStateValue has a case for it.
const Names renderStates = {
    NAMED(D3DRS_ZENABLE),          NAMED(D3DRS_FILLMODE),
    NAMED(D3DRS_SHADEMODE),        NAMED(D3DRS_ZWRITEENABLE),
    NAMED(D3DRS_ALPHATESTENABLE),  NAMED(D3DRS_LASTPIXEL),
    NAMED(D3DRS_SRCBLEND),         NAMED(D3DRS_DESTBLEND),
    NAMED(D3DRS_CULLMODE),         NAMED(D3DRS_ZFUNC),
    NAMED(D3DRS_ALPHAREF),         NAMED(D3DRS_ALPHAFUNC),
    NAMED(D3DRS_DITHERENABLE),     NAMED(D3DRS_ALPHABLENDENABLE),
    NAMED(D3DRS_FOGENABLE),        NAMED(D3DRS_SPECULARENABLE),
    NAMED(D3DRS_STENCILENABLE),    NAMED(D3DRS_TEXTUREFACTOR),
    NAMED(D3DRS_CLIPPING),         NAMED(D3DRS_LIGHTING),
    NAMED(D3DRS_AMBIENT),          NAMED(D3DRS_COLORVERTEX),
    NAMED(D3DRS_NORMALIZENORMALS), NAMED(D3DRS_MULTISAMPLEANTIALIAS),
    NAMED(D3DRS_COLORWRITEENABLE), NAMED(D3DRS_BLENDOP),
};
// Exact match again: a value such as 5, which C++ takes as true, is logged as 5 and not as TRUE.
const Names booleans = {NAMED(FALSE), NAMED(TRUE)};
const Names zBuffers = {NAMED(D3DZB_FALSE), NAMED(D3DZB_TRUE)};
const Names fillModes = {NAMED(D3DFILL_POINT), NAMED(D3DFILL_WIREFRAME), NAMED(D3DFILL_SOLID)};
// Flat shading has no row, so it is logged as 1.
const Names shadeModes = {NAMED(D3DSHADE_GOURAUD)};
const Names cullModes = {NAMED(D3DCULL_NONE), NAMED(D3DCULL_CW), NAMED(D3DCULL_CCW)};
const Names comparisons = {NAMED(D3DCMP_NEVER),        NAMED(D3DCMP_LESS),    NAMED(D3DCMP_EQUAL),
                           NAMED(D3DCMP_LESSEQUAL),    NAMED(D3DCMP_GREATER), NAMED(D3DCMP_NOTEQUAL),
                           NAMED(D3DCMP_GREATEREQUAL), NAMED(D3DCMP_ALWAYS)};
const Names blends = {NAMED(D3DBLEND_ZERO),         NAMED(D3DBLEND_ONE),          NAMED(D3DBLEND_SRCCOLOR),
                      NAMED(D3DBLEND_INVSRCCOLOR),  NAMED(D3DBLEND_SRCALPHA),     NAMED(D3DBLEND_INVSRCALPHA),
                      NAMED(D3DBLEND_DESTALPHA),    NAMED(D3DBLEND_INVDESTALPHA), NAMED(D3DBLEND_DESTCOLOR),
                      NAMED(D3DBLEND_INVDESTCOLOR), NAMED(D3DBLEND_SRCALPHASAT)};
const Names blendOperations = {NAMED(D3DBLENDOP_ADD), NAMED(D3DBLENDOP_SUBTRACT),
                               NAMED(D3DBLENDOP_REVSUBTRACT), NAMED(D3DBLENDOP_MIN), NAMED(D3DBLENDOP_MAX)};

const Names stageStates = {
    NAMED(D3DTSS_COLOROP),       NAMED(D3DTSS_COLORARG1),     NAMED(D3DTSS_COLORARG2),
    NAMED(D3DTSS_ALPHAOP),       NAMED(D3DTSS_ALPHAARG1),     NAMED(D3DTSS_ALPHAARG2),
    NAMED(D3DTSS_TEXCOORDINDEX), NAMED(D3DTSS_ADDRESSU),      NAMED(D3DTSS_ADDRESSV),
    NAMED(D3DTSS_BORDERCOLOR),   NAMED(D3DTSS_MAGFILTER),     NAMED(D3DTSS_MINFILTER),
    NAMED(D3DTSS_MIPFILTER),     NAMED(D3DTSS_MIPMAPLODBIAS), NAMED(D3DTSS_MAXMIPLEVEL),
    NAMED(D3DTSS_MAXANISOTROPY),
};
// The numbers have a gap here: D3DTOP_MODULATE4X lies between MODULATE2X and ADD and is logged as
// 6.
const Names operations = {NAMED(D3DTOP_DISABLE),  NAMED(D3DTOP_SELECTARG1), NAMED(D3DTOP_SELECTARG2),
                          NAMED(D3DTOP_MODULATE), NAMED(D3DTOP_MODULATE2X), NAMED(D3DTOP_ADD)};
// Arguments are looked up as whole values, not as flags: D3DTA_TEXTURE with D3DTA_COMPLEMENT is
// 0x12 and is logged as 18.
const Names arguments = {NAMED(D3DTA_DIFFUSE), NAMED(D3DTA_CURRENT), NAMED(D3DTA_TEXTURE)};
const Names addresses = {NAMED(D3DTADDRESS_WRAP), NAMED(D3DTADDRESS_MIRROR), NAMED(D3DTADDRESS_CLAMP),
                         NAMED(D3DTADDRESS_BORDER)};
const Names filters = {NAMED(D3DTEXF_NONE), NAMED(D3DTEXF_POINT), NAMED(D3DTEXF_LINEAR)};

}  // namespace

std::string RenderStateName(D3DRENDERSTATETYPE state) { return NameIn(renderStates, state); }

// The state has to choose the table, since the same number means different things: 1 is
// D3DCULL_NONE for the cull mode, D3DCMP_NEVER for the depth test and D3DBLEND_ZERO for a blend
// factor.
std::string RenderStateValue(D3DRENDERSTATETYPE state, DWORD value) {
    switch (state) {
        // Depth buffering has its own enumeration rather than TRUE and FALSE; its third value,
        // D3DZB_USEW, has no row and is logged as 2.
        case D3DRS_ZENABLE:
            return NameIn(zBuffers, value);
        case D3DRS_FILLMODE:
            return NameIn(fillModes, value);
        case D3DRS_SHADEMODE:
            return NameIn(shadeModes, value);
        case D3DRS_CULLMODE:
            return NameIn(cullModes, value);
        case D3DRS_ZFUNC:
        case D3DRS_ALPHAFUNC:
            return NameIn(comparisons, value);
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
            return NameIn(blends, value);
        case D3DRS_BLENDOP:
            return NameIn(blendOperations, value);
        case D3DRS_ZWRITEENABLE:
        case D3DRS_ALPHATESTENABLE:
        case D3DRS_LASTPIXEL:
        case D3DRS_DITHERENABLE:
        case D3DRS_ALPHABLENDENABLE:
        case D3DRS_FOGENABLE:
        case D3DRS_SPECULARENABLE:
        case D3DRS_STENCILENABLE:
        case D3DRS_CLIPPING:
        case D3DRS_LIGHTING:
        case D3DRS_COLORVERTEX:
        case D3DRS_NORMALIZENORMALS:
        case D3DRS_MULTISAMPLEANTIALIAS:
            return NameIn(booleans, value);
        // Colours, the alpha reference and the colour write mask end here in decimal: a texture
        // factor of 0xFF000000 is logged as 4278190080.
        default:
            return std::to_string(value);
    }
}

std::string TransformName(D3DTRANSFORMSTATETYPE state) {
    return NameIn({NAMED(D3DTS_VIEW), NAMED(D3DTS_PROJECTION), NAMED(D3DTS_TEXTURE0), NAMED(D3DTS_WORLD)},
                  state);
}

std::string StageStateName(D3DTEXTURESTAGESTATETYPE type) { return NameIn(stageStates, type); }

// Works like RenderStateValue: the type picks the table, and the colour and alpha variants of a
// setting share one.
std::string StageStateValue(D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    switch (type) {
        case D3DTSS_COLOROP:
        case D3DTSS_ALPHAOP:
            return NameIn(operations, value);
        case D3DTSS_COLORARG1:
        case D3DTSS_COLORARG2:
        case D3DTSS_ALPHAARG1:
        case D3DTSS_ALPHAARG2:
            return NameIn(arguments, value);
        case D3DTSS_ADDRESSU:
        case D3DTSS_ADDRESSV:
            return NameIn(addresses, value);
        case D3DTSS_MAGFILTER:
        case D3DTSS_MINFILTER:
        case D3DTSS_MIPFILTER:
            return NameIn(filters, value);
        // The mipmap bias also lands here. It is a float passed as its bits, so -1.0f is logged as
        // 3212836864.
        default:
            return std::to_string(value);
    }
}

// Compressed formats are four-character codes without a row, so D3DFMT_DXT1 is logged as
// 827611204.
std::string FormatName(D3DFORMAT format) {
    return NameIn({NAMED(D3DFMT_UNKNOWN), NAMED(D3DFMT_R8G8B8), NAMED(D3DFMT_A8R8G8B8),
                   NAMED(D3DFMT_X8R8G8B8), NAMED(D3DFMT_R5G6B5), NAMED(D3DFMT_X1R5G5B5),
                   NAMED(D3DFMT_A1R5G5B5), NAMED(D3DFMT_A4R4G4B4), NAMED(D3DFMT_A8), NAMED(D3DFMT_L8),
                   NAMED(D3DFMT_D16_LOCKABLE), NAMED(D3DFMT_D32), NAMED(D3DFMT_D15S1), NAMED(D3DFMT_D24S8),
                   NAMED(D3DFMT_D16), NAMED(D3DFMT_D24X8), NAMED(D3DFMT_VERTEXDATA), NAMED(D3DFMT_INDEX16)},
                  format);
}

std::string PoolName(D3DPOOL pool) {
    return NameIn(
        {NAMED(D3DPOOL_DEFAULT), NAMED(D3DPOOL_MANAGED), NAMED(D3DPOOL_SYSTEMMEM), NAMED(D3DPOOL_SCRATCH)},
        pool);
}

std::string PrimitiveName(D3DPRIMITIVETYPE type) {
    return NameIn({NAMED(D3DPT_POINTLIST), NAMED(D3DPT_LINELIST), NAMED(D3DPT_LINESTRIP),
                   NAMED(D3DPT_TRIANGLELIST), NAMED(D3DPT_TRIANGLESTRIP), NAMED(D3DPT_TRIANGLEFAN)},
                  type);
}

// Only the hardware device has a name; D3DDEVTYPE_REF is logged as 2.
std::string DeviceTypeName(D3DDEVTYPE type) { return NameIn({NAMED(D3DDEVTYPE_HAL)}, type); }

// For example, 0x144 gives D3DFVF_XYZRHW|D3DFVF_DIFFUSE|D3DFVF_TEX1: 0x004, 0x040 and 0x100 are
// removed in turn and nothing is left.
std::string VertexFormatFlags(DWORD fvf) {
    return FlagsIn({NAMED(D3DFVF_XYZ), NAMED(D3DFVF_XYZRHW), NAMED(D3DFVF_NORMAL), NAMED(D3DFVF_DIFFUSE),
                    NAMED(D3DFVF_SPECULAR), NAMED(D3DFVF_TEX1)},
                   fvf);
}

std::string UsageFlags(DWORD usage) {
    return FlagsIn({NAMED(D3DUSAGE_RENDERTARGET), NAMED(D3DUSAGE_DEPTHSTENCIL), NAMED(D3DUSAGE_WRITEONLY),
                    NAMED(D3DUSAGE_DYNAMIC)},
                   usage);
}

// Clearing colour and depth together, 3, gives D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER.
std::string ClearFlags(DWORD flags) {
    return FlagsIn({NAMED(D3DCLEAR_TARGET), NAMED(D3DCLEAR_ZBUFFER), NAMED(D3DCLEAR_STENCIL)}, flags);
}

// Other lock flags show up in the hexadecimal rest: 0x2010 gives D3DLOCK_READONLY|0x2000.
std::string LockFlags(DWORD flags) { return FlagsIn({NAMED(D3DLOCK_READONLY)}, flags); }

// Behaviour flags besides the vertex processing modes stay in hexadecimal: 0x22 gives
// D3DCREATE_SOFTWARE_VERTEXPROCESSING|0x2.
std::string CreateFlags(DWORD flags) {
    return FlagsIn({NAMED(D3DCREATE_SOFTWARE_VERTEXPROCESSING), NAMED(D3DCREATE_HARDWARE_VERTEXPROCESSING),
                    NAMED(D3DCREATE_MIXED_VERTEXPROCESSING)},
                   flags);
}

}  // namespace fake
