// The IIDs an ID3DXFont answers, for com::Object (platform/d3d8/com_object.h): IUnknown and its own.
#ifndef LUMAVETH_PLATFORM_D3DX_FONT_INTERFACE_H
#define LUMAVETH_PLATFORM_D3DX_FONT_INTERFACE_H

#include <d3dx8.h>

#include "platform/d3d8/com_object.h"

template <>
struct com::InterfaceIds<ID3DXFont> {
    static bool Has(REFIID riid) { return com::HasOwnOrBase<IUnknown>(riid, IID_ID3DXFont); }
};

#endif
