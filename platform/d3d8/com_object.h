// One way to be a COM object, for the OpenGL device, the recording fake and D3DX: QueryInterface,
// AddRef and Release written once over a reference counter the object chooses.
//
// An object derives from com::Object<Interface, Counter>. QueryInterface answers IID_IUnknown, the
// interface's own IID and those of the interfaces it derives from (a texture also answers
// IDirect3DBaseTexture8 and IDirect3DResource8), with a new reference; any other IID clears the out
// pointer and gives E_NOINTERFACE, a null out pointer gives E_POINTER. The counter provides
//   ULONG AddReference();                 // AddRef
//   ULONG ReleaseReference();             // Release; destroys the object through the counter's
//                                         // virtual destructor at the last reference
//   void NoteQueryInterface(REFIID riid); // called first by every QueryInterface
// Interfaces have no virtual destructor, as in COM: the counter's own one destroys the object.
//
// Only interface names and IIDs are used, so this compiles against the real Windows headers too.
#ifndef LUMAVETH_PLATFORM_D3D8_COM_OBJECT_H
#define LUMAVETH_PLATFORM_D3D8_COM_OBJECT_H

#include <d3d8.h>

namespace com {

// InterfaceIds<I>::Has(riid): whether an object exposing I answers riid. Other layers specialise it
// for their own interfaces (D3DX does for ID3DXFont).
template <typename Interface>
struct InterfaceIds;

template <>
struct InterfaceIds<IUnknown> {
    static bool Has(REFIID riid) { return IsEqualGUID(riid, IID_IUnknown); }
};

// The IIDs of Interface: its own, then those of Base.
template <typename Base>
bool HasOwnOrBase(REFIID riid, REFIID own) {
    return IsEqualGUID(riid, own) || InterfaceIds<Base>::Has(riid);
}

template <>
struct InterfaceIds<IDirect3D8> {
    static bool Has(REFIID riid) { return HasOwnOrBase<IUnknown>(riid, IID_IDirect3D8); }
};
template <>
struct InterfaceIds<IDirect3DDevice8> {
    static bool Has(REFIID riid) { return HasOwnOrBase<IUnknown>(riid, IID_IDirect3DDevice8); }
};
template <>
struct InterfaceIds<IDirect3DResource8> {
    static bool Has(REFIID riid) { return HasOwnOrBase<IUnknown>(riid, IID_IDirect3DResource8); }
};
template <>
struct InterfaceIds<IDirect3DBaseTexture8> {
    static bool Has(REFIID riid) { return HasOwnOrBase<IDirect3DResource8>(riid, IID_IDirect3DBaseTexture8); }
};
template <>
struct InterfaceIds<IDirect3DTexture8> {
    static bool Has(REFIID riid) { return HasOwnOrBase<IDirect3DBaseTexture8>(riid, IID_IDirect3DTexture8); }
};
template <>
struct InterfaceIds<IDirect3DVertexBuffer8> {
    static bool Has(REFIID riid) {
        return HasOwnOrBase<IDirect3DResource8>(riid, IID_IDirect3DVertexBuffer8);
    }
};
template <>
struct InterfaceIds<IDirect3DSurface8> {
    static bool Has(REFIID riid) { return HasOwnOrBase<IUnknown>(riid, IID_IDirect3DSurface8); }
};

// The counter comes first, so that the object it deletes starts where the counter does.
template <typename Interface, typename Counter>
class Object : public Counter, public Interface {
public:
    using Counter::Counter;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        this->NoteQueryInterface(riid);
        if (object == nullptr) return E_POINTER;
        if (!InterfaceIds<Interface>::Has(riid)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // Every IID answered names Interface or one of its bases, all at the same address.
        *object = static_cast<Interface*>(this);
        this->AddReference();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return this->AddReference(); }
    ULONG STDMETHODCALLTYPE Release() override { return this->ReleaseReference(); }
};

// A plain count for objects that are nobody's child (Direct3D8, the device, a D3DX font).
class RefCounter {
public:
    RefCounter(const RefCounter&) = delete;
    RefCounter& operator=(const RefCounter&) = delete;

protected:
    RefCounter() = default;
    virtual ~RefCounter() = default;

    ULONG AddReference() { return ++references; }
    ULONG ReleaseReference() {
        const ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }
    void NoteQueryInterface(REFIID) {}

private:
    ULONG references = 1;
};

}  // namespace com

#endif
