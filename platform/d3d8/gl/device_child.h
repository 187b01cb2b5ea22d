// Reference counting shared by the device's resources (vertex buffers, textures, surfaces): the
// counter of com::Object for them (platform/com/com_object.h).
//
// A resource counts its references from the program (AddRef/Release) apart from the device's own
// bindings (a texture set on a stage, a buffer set as stream source), which do not show in the
// count, as with Direct3D 8. The first public reference holds a reference on the device and the
// last one drops it, after the resource is gone, so the device is always released last. A resource
// still bound when its last public reference goes lives on until the device unbinds it.
#ifndef LUMAVETH_PLATFORM_D3D8_GL_DEVICE_CHILD_H
#define LUMAVETH_PLATFORM_D3D8_GL_DEVICE_CHILD_H

#include <unknwn.h>

struct IDirect3DDevice8;

namespace d3d8gl {

class GlDevice;

class DeviceChild {
public:
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    // Bindings held by the device.
    void Bind() { ++bindings; }
    void Unbind();

protected:
    // Starts with one public reference, which holds one on the device.
    explicit DeviceChild(GlDevice* owner);
    virtual ~DeviceChild() = default;

    ULONG AddReference();
    ULONG ReleaseReference();
    void NoteQueryInterface(REFIID) {}
    HRESULT GetOwner(IDirect3DDevice8** device);

    GlDevice* const device;

private:
    ULONG publicReferences = 1;
    ULONG bindings = 0;
};

}  // namespace d3d8gl

#endif
