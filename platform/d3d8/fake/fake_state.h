// The recording fake's shared state: the registry of objects, the call record, failures and
// settings. Internal to platform/d3d8/fake.
#ifndef LUMAVETH_PLATFORM_D3D8_FAKE_FAKE_STATE_H
#define LUMAVETH_PLATFORM_D3D8_FAKE_FAKE_STATE_H

#include "platform/d3d8/fake/fake_names.h"
#include "platform/d3d8/fake/recording_device.h"

#include "platform/com/com_object.h"
#include "platform/com/pixel_formats.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fake {

// Texture stages of the fake device, as its caps report them.
inline constexpr int stageCount = 8;

// What every fake object carries besides its interface: its kind and count, and the counter of
// com::Object (platform/com/com_object.h) for it. AddRef, Release and QueryInterface are recorded
// like every other call. A resource (texture, vertex buffer, surface) holds a reference on its
// device from its creation to its last Release, as Direct3D 8's do; that reference is the
// runtime's own and is not recorded. Objects are never deleted before Reset().
struct ObjectBase {
    explicit ObjectBase(Kind k, ObjectBase* heldDevice = nullptr);
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;
    virtual ~ObjectBase() = default;
    virtual IUnknown* Interface() = 0;

    ULONG AddReference();
    ULONG ReleaseReference();
    void NoteQueryInterface(REFIID riid);

    Kind kind;
    ULONG refs = 1;
    ObjectBase* heldDevice;
};

const char* KindName(Kind kind);

struct Failure {
    std::string name;
    bool always;    // every call of name fails
    int remaining;  // otherwise: calls of name still to pass before the failing one
    HRESULT hr;
    bool leaveObject;
};

struct State {
    std::vector<std::unique_ptr<ObjectBase>> objects;
    std::vector<std::string> calls;
    std::vector<DeviceCreation> deviceCreations;
    std::vector<TransformCall> transforms;
    std::vector<DrawUpCall> drawsUp;
    std::vector<std::string> errors;
    std::vector<Failure> failures;
    std::function<void(const std::string&)> hook;
    D3DDISPLAYMODE adapterMode{};
    D3DDISPLAYMODE deviceMode{};
    std::function<D3DCOLOR(UINT, UINT)> frontBuffer;
    D3DCAPS8 caps{};
    std::vector<D3DFORMAT> textureFormats;
    UINT extraPitch = 0;
};

State& TheState();

// The outcome of a failure check for one call.
struct Outcome {
    HRESULT hr = S_OK;
    bool leaveObject = false;
    bool Failed() const { return hr != S_OK; }
};

// Records "name(args)" for a call on self (null for Direct3DCreate8), notes a call on a released
// object as an error, and says whether this call is one that must fail.
Outcome Record(const ObjectBase* self, const char* name, const std::string& args);

// Adds an object to the registry and returns it.
template <typename T>
T* Register(std::unique_ptr<T> object) {
    T* raw = object.get();
    TheState().objects.push_back(std::move(object));
    return raw;
}

// The registered object behind an interface pointer, or null.
ObjectBase* Find(IUnknown* object);
template <typename T>
T* FindAs(IUnknown* object) {
    return dynamic_cast<T*>(Find(object));
}

void Error(const std::string& text);

// Argument text helpers.
std::string Args();
template <typename... Rest>
std::string Args(const std::string& first, const Rest&... rest) {
    std::string text = first;
    ((text += ",", text += rest), ...);
    return text;
}
std::string Num(long long value);
std::string Hex(DWORD value);
std::string Flt(float value);
std::string Obj(IUnknown* object);  // the kind of a fake object, or "null"
std::string Wnd(HWND window);
std::string Rect(const RECT* rect);
std::string IidName(REFIID riid);  // "IUnknown", "IDirect3DTexture8", ..., or "iid"

// The row pitch of a surface of the format: whole rows of 4-byte words, plus any extra pitch.
UINT PitchFor(UINT width, D3DFORMAT format);

}  // namespace fake

#endif
