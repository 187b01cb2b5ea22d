// The fake IDirect3D8 and Direct3DCreate8.
#include "platform/d3d8/fake/fake_objects.h"

#include <algorithm>
#include <memory>

// Creates the root object and answers the adapter questions asked before a device exists, then
// builds the FakeDevice. Calls pass through Record first, so an ordered failure takes effect
// before any real answer. Display modes, caps and texture formats come from TheState(), and
// CreateDevice logs each attempt there. Queries without an answer here are recorded and refused.
IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion) {
    fake::Outcome outcome = fake::Record(nullptr, "Direct3DCreate8", fake::Num(sdkVersion));
    // This function has no error code to return, so an ordered failure and a version other than
    // the header's both show as null.
    if (outcome.Failed() || sdkVersion != D3D_SDK_VERSION) return nullptr;
    return fake::Register(std::make_unique<fake::FakeDirect3D>());
}

namespace fake {

// The parameter has no name because it is not looked at; the record says "function" even for null.
HRESULT FakeDirect3D::RegisterSoftwareDevice(void*) {
    Outcome outcome = Record(this, "RegisterSoftwareDevice", "function");
    return outcome.Failed() ? outcome.hr : D3DERR_INVALIDCALL;
}

// The identifier structure is neither written nor recorded, so its contents are the caller's own
// after the call.
HRESULT FakeDirect3D::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8*) {
    Outcome outcome = Record(this, "GetAdapterIdentifier", Args(Num(adapter), Num(flags)));
    return outcome.Failed() ? outcome.hr : D3DERR_INVALIDCALL;
}

// Zero modes agrees with EnumAdapterModes, which refuses every index.
UINT FakeDirect3D::GetAdapterModeCount(UINT adapter) {
    Record(this, "GetAdapterModeCount", Num(adapter));
    return 0;
}

HRESULT FakeDirect3D::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE*) {
    Outcome outcome = Record(this, "EnumAdapterModes", Args(Num(adapter), Num(mode)));
    return outcome.Failed() ? outcome.hr : D3DERR_INVALIDCALL;
}

// Refused even for formats that CheckDeviceFormat accepts; the two answers are independent.
HRESULT FakeDirect3D::CheckDeviceType(UINT adapter, D3DDEVTYPE checkType, D3DFORMAT displayFormat,
                                      D3DFORMAT backBufferFormat, BOOL windowed) {
    Outcome outcome = Record(this, "CheckDeviceType",
                             Args(Num(adapter), DeviceTypeName(checkType), FormatName(displayFormat),
                                  FormatName(backBufferFormat), Num(windowed)));
    return outcome.Failed() ? outcome.hr : D3DERR_INVALIDCALL;
}

HRESULT FakeDirect3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                             D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) {
    Outcome outcome = Record(this, "CheckDepthStencilMatch",
                             Args(Num(adapter), DeviceTypeName(deviceType), FormatName(adapterFormat),
                                  FormatName(renderTargetFormat), FormatName(depthStencilFormat)));
    return outcome.Failed() ? outcome.hr : D3DERR_INVALIDCALL;
}

HMONITOR FakeDirect3D::GetAdapterMonitor(UINT adapter) {
    Record(this, "GetAdapterMonitor", Num(adapter));
    return nullptr;
}

// The single adapter is D3DADAPTER_DEFAULT, the index that the mode, format, caps and device calls
// insist on.
UINT FakeDirect3D::GetAdapterCount() {
    Record(this, "GetAdapterCount", Args());
    return 1;
}

HRESULT FakeDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    Outcome outcome = Record(this, "GetAdapterDisplayMode", Num(adapter));
    if (outcome.Failed()) return outcome.hr;
    if (adapter != D3DADAPTER_DEFAULT || !mode) return D3DERR_INVALIDCALL;
    *mode = TheState().adapterMode;
    return D3D_OK;
}

HRESULT FakeDirect3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                        DWORD usage, D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
    Outcome outcome = Record(this, "CheckDeviceFormat",
                             Args(Num(adapter), DeviceTypeName(deviceType), FormatName(adapterFormat),
                                  UsageFlags(usage), Num(resourceType), FormatName(checkFormat)));
    if (outcome.Failed()) return outcome.hr;
    if (adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    // Depth formats have a fixed list of two and do not consult textureFormats. D3DFMT_D16 with
    // depth usage passes even when that list is empty.
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
        return checkFormat == D3DFMT_D16 || checkFormat == D3DFMT_D24X8 ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    // The resource type and the other usage flags do not affect the answer. A missing format gives
    // D3DERR_NOTAVAILABLE, which is distinct from the D3DERR_INVALIDCALL of a wrong adapter.
    const auto& formats = TheState().textureFormats;
    return std::find(formats.begin(), formats.end(), checkFormat) != formats.end() ? D3D_OK
                                                                                   : D3DERR_NOTAVAILABLE;
}

HRESULT FakeDirect3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat,
                                                 BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType) {
    Outcome outcome = Record(this, "CheckDeviceMultiSampleType",
                             Args(Num(adapter), DeviceTypeName(deviceType), FormatName(surfaceFormat),
                                  Num(windowed), Num(multiSampleType)));
    if (outcome.Failed()) return outcome.hr;
    // Only the sample type decides; adapter, format and windowed mode are recorded but not
    // checked.
    return multiSampleType == D3DMULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT FakeDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) {
    Outcome outcome = Record(this, "GetDeviceCaps", Args(Num(adapter), DeviceTypeName(deviceType)));
    if (outcome.Failed()) return outcome.hr;
    if (adapter != D3DADAPTER_DEFAULT || !caps) return D3DERR_INVALIDCALL;
    *caps = TheState().caps;
    // The requested type is written into the caller's copy, so the shared caps keep their own.
    caps->DeviceType = deviceType;
    return D3D_OK;
}

HRESULT FakeDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                                   D3DPRESENT_PARAMETERS* presentationParameters,
                                   IDirect3DDevice8** returnedDeviceInterface) {
    Outcome outcome =
        Record(this, "CreateDevice",
               Args(Num(adapter), DeviceTypeName(deviceType), Wnd(focusWindow), CreateFlags(behaviorFlags)));
    DeviceCreation creation{adapter, deviceType, focusWindow, behaviorFlags, {}, outcome.hr};
    // Copied by value for the log; without parameters the entry keeps zeros.
    if (presentationParameters) creation.parameters = *presentationParameters;
    HRESULT hr = outcome.hr;
    // An ordered failure keeps its code; the arguments are judged only when the call would
    // otherwise succeed. Either a focus window or a device window is enough.
    if (!outcome.Failed()) {
        bool valid = returnedDeviceInterface && presentationParameters && adapter == D3DADAPTER_DEFAULT &&
                     (focusWindow || presentationParameters->hDeviceWindow);
        hr = valid ? D3D_OK : D3DERR_INVALIDCALL;
    }
    creation.result = hr;
    // Logged with the final result before the early return below, so attempts without an output
    // pointer are listed too.
    TheState().deviceCreations.push_back(creation);
    if (!returnedDeviceInterface) return hr;
    *returnedDeviceInterface = nullptr;
    // D3D_OK already implies that parameters were given. The leaveObject path skips that check, so
    // it tests the pointer itself before the device is built from it.
    if (hr == D3D_OK || (outcome.leaveObject && presentationParameters)) {
        *returnedDeviceInterface = Register(std::make_unique<FakeDevice>(this, *presentationParameters));
    }
    return hr;
}

}  // namespace fake
