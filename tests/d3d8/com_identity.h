// COM identity of one object, checked as Wine's Direct3D tests check it: the reference count after
// every step, and out pointers filled with garbage before a call that must fail.
#ifndef LUMAVETH_TESTS_D3D8_COM_IDENTITY_H
#define LUMAVETH_TESTS_D3D8_COM_IDENTITY_H

#include <d3d8.h>
#include <gtest/gtest.h>

#include <initializer_list>

namespace com_test {

inline void* const garbage = reinterpret_cast<void*>(0xdeadbeef);
// An IID no object here has.
inline constexpr IID IID_Nothing = {0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}};

// The count of references, read as Wine's tests read it.
inline ULONG RefCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// object (the pointer the program holds) answers IID_IUnknown and every IID of answered with
// itself and one more reference, and refuses each IID of refused (and one nobody has) with
// E_NOINTERFACE and a cleared out pointer, its count unchanged; a null out pointer is E_POINTER.
inline void ExpectIdentity(IUnknown* object, std::initializer_list<const IID*> answered,
                           std::initializer_list<const IID*> refused) {
    const ULONG before = RefCount(object);
    ASSERT_GT(before, 0u);
    const IID* asked[16] = {&IID_IUnknown};
    size_t count = 1;
    for (const IID* iid : answered) asked[count++] = iid;
    for (size_t i = 0; i < count; ++i) {
        void* out = garbage;
        EXPECT_EQ(object->QueryInterface(*asked[i], &out), S_OK) << "IID #" << i;
        EXPECT_EQ(out, static_cast<void*>(object)) << "IID #" << i;
        EXPECT_EQ(RefCount(object), before + 1) << "IID #" << i << " adds one reference";
        if (out == static_cast<void*>(object)) {
            EXPECT_EQ(static_cast<IUnknown*>(out)->Release(), before);
        }
    }
    const IID* wrong[16] = {&IID_Nothing};
    count = 1;
    for (const IID* iid : refused) wrong[count++] = iid;
    for (size_t i = 0; i < count; ++i) {
        void* out = garbage;
        EXPECT_EQ(object->QueryInterface(*wrong[i], &out), E_NOINTERFACE) << "refused IID #" << i;
        EXPECT_EQ(out, nullptr) << "refused IID #" << i;
        EXPECT_EQ(RefCount(object), before) << "refused IID #" << i;
    }
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(RefCount(object), before);
}

// Each of the Direct3D 8 objects a program makes: Direct3D8, the device, a vertex buffer, a
// texture and an image surface. The device must be fresh from direct3d (one reference each).
inline void ExpectEveryObjectsIdentity(IDirect3D8* direct3d, IDirect3DDevice8* device) {
    ExpectIdentity(direct3d, {&IID_IDirect3D8}, {&IID_IDirect3DDevice8});
    ExpectIdentity(device, {&IID_IDirect3DDevice8}, {&IID_IDirect3D8, &IID_IDirect3DResource8});

    IDirect3DVertexBuffer8* buffer = nullptr;
    IDirect3DTexture8* texture = nullptr;
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &buffer), D3D_OK);
    ASSERT_EQ(device->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    ASSERT_EQ(device->CreateImageSurface(8, 8, D3DFMT_A8R8G8B8, &surface), D3D_OK);
    // The device's first reference is the program's; each resource holds one more.
    EXPECT_EQ(RefCount(device), 4u);
    ExpectIdentity(buffer, {&IID_IDirect3DResource8, &IID_IDirect3DVertexBuffer8},
                   {&IID_IDirect3DBaseTexture8, &IID_IDirect3DTexture8, &IID_IDirect3DDevice8});
    ExpectIdentity(texture, {&IID_IDirect3DResource8, &IID_IDirect3DBaseTexture8, &IID_IDirect3DTexture8},
                   {&IID_IDirect3DVertexBuffer8, &IID_IDirect3DSurface8});
    ExpectIdentity(surface, {&IID_IDirect3DSurface8}, {&IID_IDirect3DResource8, &IID_IDirect3DTexture8});

    // A texture asked for IDirect3DBaseTexture8 is the same object SetTexture takes.
    void* base = garbage;
    ASSERT_EQ(texture->QueryInterface(IID_IDirect3DBaseTexture8, &base), S_OK);
    EXPECT_EQ(static_cast<IDirect3DBaseTexture8*>(base), static_cast<IDirect3DBaseTexture8*>(texture));
    EXPECT_EQ(static_cast<IDirect3DBaseTexture8*>(base)->Release(), 1u);

    // An image surface's container is its device.
    void* container = garbage;
    ASSERT_EQ(surface->GetContainer(IID_IDirect3DDevice8, &container), D3D_OK);
    EXPECT_EQ(container, static_cast<void*>(device));
    EXPECT_EQ(RefCount(device), 5u);
    static_cast<IDirect3DDevice8*>(container)->Release();

    // The device goes only after the last resource.
    EXPECT_EQ(surface->Release(), 0u);
    EXPECT_EQ(RefCount(device), 3u);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(RefCount(device), 1u);
}

}  // namespace com_test

#endif
