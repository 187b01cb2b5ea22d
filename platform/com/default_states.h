// Direct3D 8's render and texture stage states of a new device, kept once for the OpenGL device
// and the recording fake (this folder is the one both see). Only names of the Direct3D 8
// interface are used, so this compiles against the real Windows headers too.
#ifndef LUMAVETH_PLATFORM_COM_DEFAULT_STATES_H
#define LUMAVETH_PLATFORM_COM_DEFAULT_STATES_H

#include <d3d8.h>

namespace defaults {

// A render state of a new device, for those the headers name; 0 for the rest. D3DRS_ZENABLE
// follows the presentation parameters: on with an automatic depth buffer, off without.
constexpr DWORD RenderState(DWORD state, bool autoDepthStencil) {
    switch (state) {
        case D3DRS_ZENABLE:
            return autoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
        case D3DRS_FILLMODE:
            return D3DFILL_SOLID;
        case D3DRS_SHADEMODE:
            return D3DSHADE_GOURAUD;
        case D3DRS_ZWRITEENABLE:
        case D3DRS_LASTPIXEL:
        case D3DRS_CLIPPING:
        case D3DRS_LIGHTING:
        case D3DRS_COLORVERTEX:
        case D3DRS_MULTISAMPLEANTIALIAS:
            return TRUE;
        case D3DRS_SRCBLEND:
            return D3DBLEND_ONE;
        case D3DRS_DESTBLEND:
            return D3DBLEND_ZERO;
        case D3DRS_CULLMODE:
            return D3DCULL_CCW;
        case D3DRS_ZFUNC:
            return D3DCMP_LESSEQUAL;
        case D3DRS_ALPHAFUNC:
            return D3DCMP_ALWAYS;
        case D3DRS_TEXTUREFACTOR:
            return 0xFFFFFFFF;
        case D3DRS_COLORWRITEENABLE:
            return D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE |
                   D3DCOLORWRITEENABLE_ALPHA;
        case D3DRS_BLENDOP:
            return D3DBLENDOP_ADD;
        default:
            return 0;
    }
}

// A texture stage state of a new device: stage 0 modulates the texture with the diffuse colour
// and takes the texture's alpha, the other stages are off; each stage reads the coordinates of its
// own number.
constexpr DWORD StageState(DWORD stage, DWORD type) {
    switch (type) {
        case D3DTSS_COLOROP:
            return stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        case D3DTSS_ALPHAOP:
            return stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        case D3DTSS_COLORARG1:
        case D3DTSS_ALPHAARG1:
            return D3DTA_TEXTURE;
        case D3DTSS_COLORARG2:
        case D3DTSS_ALPHAARG2:
            return D3DTA_CURRENT;
        case D3DTSS_TEXCOORDINDEX:
            return stage;
        case D3DTSS_ADDRESSU:
        case D3DTSS_ADDRESSV:
            return D3DTADDRESS_WRAP;
        case D3DTSS_MAGFILTER:
        case D3DTSS_MINFILTER:
            return D3DTEXF_POINT;
        case D3DTSS_MIPFILTER:
            return D3DTEXF_NONE;
        case D3DTSS_MAXANISOTROPY:
            return 1;
        default:
            return 0;
    }
}

}  // namespace defaults

#endif
