// The counting of a device's resources: public references, device bindings, the device held.
#include "platform/d3d8/gl/device_child.h"

#include "platform/d3d8/gl/device.h"

namespace d3d8gl {

DeviceChild::DeviceChild(GlDevice* owner) : device(owner) { device->AddRef(); }

ULONG DeviceChild::AddReference() {
    if (publicReferences++ == 0) device->AddRef();
    return publicReferences;
}

ULONG DeviceChild::ReleaseReference() {
    if (publicReferences == 0) return 0;
    ULONG left = --publicReferences;
    if (left == 0) {
        GlDevice* owner = device;
        if (bindings == 0) delete this;
        // Release the device last: it may go with this reference.
        owner->Release();
    }
    return left;
}

void DeviceChild::Unbind() {
    if (bindings > 0 && --bindings == 0 && publicReferences == 0) delete this;
}

HRESULT DeviceChild::GetOwner(IDirect3DDevice8** result) {
    if (result == nullptr) return D3DERR_INVALIDCALL;
    device->AddRef();
    *result = device;
    return D3D_OK;
}

}  // namespace d3d8gl
