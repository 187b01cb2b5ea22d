// The recording fake's registry, call record, failures and settings, and the public test API.
#include "platform/d3d8/fake/fake_state.h"

#include <algorithm>
#include <cstdio>

namespace fake {

namespace {

// Starts from a structure of zeros, so whatever is not set below reads as unsupported. Tests can
// change the result through Caps().
D3DCAPS8 DefaultCaps() {
    D3DCAPS8 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    // Without the flags for powers of two or square textures, the device reports neither
    // restriction.
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 4096;
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = 4096;
    caps.MaxAnisotropy = 1;
    caps.MaxVertexW = 1e10f;
    // The same constant sizes the device's stage arrays, so by default no stage is promised that
    // has no slot.
    caps.MaxTextureBlendStages = stageCount;
    caps.MaxSimultaneousTextures = stageCount;
    caps.MaxPrimitiveCount = 0xFFFFF;
    caps.MaxVertexIndex = 0xFFFFF;
    caps.MaxStreams = 16;
    caps.MaxStreamStride = 255;
    return caps;
}

D3DCOLOR DefaultPicture(UINT x, UINT y) {
    // Red holds x, green y and blue their sum, each modulo 256: the pixel at (1, 2) is 0xFF010203.
    // Swapped axes or a shifted row therefore change the colour.
    return 0xFF000000u | (x & 0xffu) << 16 | (y & 0xffu) << 8 | ((x + y) & 0xffu);
}

// Sets the adjustable settings only, not the records, so it serves both the first use and Reset().
void SetDefaults(State& state) {
    state.adapterMode = D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
    // Copied, so the adapter mode has to be set first; later the two change independently.
    state.deviceMode = state.adapterMode;
    state.frontBuffer = DefaultPicture;
    state.caps = DefaultCaps();
    state.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5,
                            D3DFMT_A4R4G4B4};
    state.extraPitch = 0;
}

// Text without a parenthesis comes back whole, since find then yields npos.
std::string NameOf(const std::string& call) { return call.substr(0, call.find('(')); }

}  // namespace

State& TheState() {
    // Built on first use and never deleted, so it can still be used while other static objects are
    // being destroyed.
    static State* state = [] {
        auto* s = new State;
        SetDefaults(*s);
        return s;
    }();
    return *state;
}

// These words appear in the log and in error texts, as in Release(texture), so changing one
// changes what tests compare.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Direct3D:
            return "direct3d";
        case Kind::Device:
            return "device";
        case Kind::Texture:
            return "texture";
        case Kind::VertexBuffer:
            return "vertexbuffer";
        case Kind::Surface:
            return "surface";
    }
    return "object";
}

void Error(const std::string& text) { TheState().errors.push_back(text); }

// The order matters: log the call, run the hook, check the object, then work out the failure. The
// caller has to act on the returned outcome; nothing is stopped here.
Outcome Record(const ObjectBase* self, const char* name, const std::string& args) {
    State& state = TheState();
    std::string text = std::string(name) + "(" + args + ")";
    state.calls.push_back(text);
    // Runs after the call is logged and before failures are examined, so a hook can see its own
    // call in Calls() and can plan a failure that hits this very call.
    if (state.hook) state.hook(text);
    if (self && self->refs == 0) Error(text + " on a released " + KindName(self->kind));
    // Every pending failure of this name counts this call; the first one due decides the result.
    Outcome outcome;
    for (auto it = state.failures.begin(); it != state.failures.end();) {
        if (it->name != name) {
            ++it;
            continue;
        }
        // For the third call, remaining starts at 2: the calls see 2, 1 and 0, and the last is
        // due. An entry for all calls skips the countdown.
        bool due = it->always || it->remaining-- == 0;
        if (due && !outcome.Failed()) {
            outcome.hr = it->hr;
            outcome.leaveObject = it->leaveObject;
        }
        // A used entry is removed even when an earlier one decided the result; an entry for all
        // calls stays.
        it = due && !it->always ? state.failures.erase(it) : it + 1;
    }
    return outcome;
}

// Released objects are still found, because they remain registered until Reset(). A pointer from
// elsewhere gives null.
ObjectBase* Find(IUnknown* object) {
    if (!object) return nullptr;
    for (auto& registered : TheState().objects) {
        if (registered->Interface() == object) return registered.get();
    }
    return nullptr;
}

ObjectBase::ObjectBase(Kind k, ObjectBase* device) : kind(k), heldDevice(device) {
    // Raised directly, so the log shows no AddRef that the program did not make.
    if (heldDevice) ++heldDevice->refs;
}

ULONG ObjectBase::AddReference() {
    Record(this, "AddRef", KindName(kind));
    // Record has already noted the error; the count stays at 0, so a released object is not
    // revived.
    if (refs == 0) return 0;
    return ++refs;
}

// Does its own logging instead of calling Record, so planned failures do not apply and a surplus
// release gives one error, not two.
ULONG ObjectBase::ReleaseReference() {
    State& state = TheState();
    std::string text = std::string("Release(") + KindName(kind) + ")";
    state.calls.push_back(text);
    if (state.hook) state.hook(text);
    if (refs == 0) {
        Error(text + " beyond zero");
        return 0;
    }
    // Only the count changes. The object is kept so that later use of it can be noticed.
    const ULONG left = --refs;
    // The device goes last, after the resource that held it.
    if (left == 0 && heldDevice && heldDevice->refs > 0) --heldDevice->refs;
    return left;
}

void ObjectBase::NoteQueryInterface(REFIID riid) { Record(this, "QueryInterface", IidName(riid)); }

std::string IidName(REFIID riid) {
    static const struct {
        const IID* iid;
        const char* name;
    } known[] = {
        {&IID_IUnknown, "IUnknown"},
        {&IID_IDirect3D8, "IDirect3D8"},
        {&IID_IDirect3DDevice8, "IDirect3DDevice8"},
        {&IID_IDirect3DResource8, "IDirect3DResource8"},
        {&IID_IDirect3DBaseTexture8, "IDirect3DBaseTexture8"},
        {&IID_IDirect3DTexture8, "IDirect3DTexture8"},
        {&IID_IDirect3DVertexBuffer8, "IDirect3DVertexBuffer8"},
        {&IID_IDirect3DSurface8, "IDirect3DSurface8"},
    };
    for (const auto& entry : known) {
        // Compares the identifiers by value, since the caller's may be a copy at another address.
        if (IsEqualGUID(riid, *entry.iid)) return entry.name;
    }
    return "iid";
}

std::string Args() { return std::string(); }
std::string Num(long long value) { return std::to_string(value); }
// Padded to eight digits: 255 gives 0x000000ff.
std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(value));
    return text;
}
// %g keeps six significant digits and drops trailing zeros, so 1.0f is logged as 1.
std::string Flt(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}
// Writes the kind and not the address, so the log is the same on each run.
std::string Obj(IUnknown* object) {
    if (!object) return "null";
    ObjectBase* found = Find(object);
    return found ? KindName(found->kind) : "foreign";
}
std::string Wnd(HWND window) { return window ? "hwnd" : "null"; }
std::string Rect(const RECT* rect) {
    if (!rect) return "null";
    // Appended piece by piece: GCC 12 at -O3 takes "{" + std::string for an overlapping copy
    // (-Wrestrict), a false alarm that warnings as errors would turn into a failed build.
    std::string text = "{";
    for (const LONG side : {rect->left, rect->top, rect->right, rect->bottom}) {
        // A size above 1 means that a side already follows the brace.
        if (text.size() > 1) text += ',';
        text += Num(side);
    }
    return text + "}";
}

UINT PitchFor(UINT width, D3DFORMAT format) {
    // Rounds up to a multiple of 4: three pixels of 2 bytes take 6 bytes and give 8.
    UINT pitch = (width * formats::BytesPerPixel(format) + 3) / 4 * 4;
    return pitch + TheState().extraPitch;
}

// Strips and fans share vertices: 2 triangles need 4, against 6 in a list. Zero primitives need
// none, hence the checks before adding.
UINT VerticesFor(D3DPRIMITIVETYPE type, UINT primitiveCount) {
    switch (type) {
        case D3DPT_POINTLIST:
            return primitiveCount;
        case D3DPT_LINELIST:
            return primitiveCount * 2;
        case D3DPT_LINESTRIP:
            return primitiveCount ? primitiveCount + 1 : 0;
        case D3DPT_TRIANGLELIST:
            return primitiveCount * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            return primitiveCount ? primitiveCount + 2 : 0;
        default:
            return 0;
    }
}

// ---- public API --------------------------------------------------------------------------------

void Reset() {
    State& state = TheState();
    state.objects.clear();
    state.calls.clear();
    state.deviceCreations.clear();
    state.transforms.clear();
    state.drawsUp.clear();
    state.errors.clear();
    state.failures.clear();
    state.hook = nullptr;
    SetDefaults(state);
}

// A reference to the live list: it grows with further calls, so copy it to keep a snapshot.
const std::vector<std::string>& Calls() { return TheState().calls; }

std::vector<std::string> CallsNamed(const std::string& name) {
    std::vector<std::string> named;
    for (const std::string& call : TheState().calls) {
        // Compares the whole name, so SetTexture does not also collect SetTextureStageState.
        if (NameOf(call) == name) named.push_back(call);
    }
    return named;
}

int CountCalls(const std::string& name) { return int(CallsNamed(name).size()); }

// Objects, errors, planned failures, the hook and the settings stay, unlike in Reset().
void ClearCalls() {
    State& state = TheState();
    state.calls.clear();
    state.deviceCreations.clear();
    state.transforms.clear();
    state.drawsUp.clear();
}

// Replaces the previous hook; an empty function turns it off.
void OnCall(std::function<void(const std::string& call)> hook) { TheState().hook = std::move(hook); }

const std::vector<DeviceCreation>& DeviceCreations() { return TheState().deviceCreations; }
const std::vector<TransformCall>& Transforms() { return TheState().transforms; }
const std::vector<DrawUpCall>& DrawsUP() { return TheState().drawsUp; }

// Counts from now, not from the first recorded call: with nth 2, one more call passes and the next
// fails.
void FailCall(const std::string& name, int nth, HRESULT hr, bool leaveObject) {
    if (nth < 1) nth = 1;
    TheState().failures.push_back(Failure{name, false, nth - 1, hr, leaveObject});
}

void FailAllCalls(const std::string& name, HRESULT hr) {
    // Goes to the front, so it decides the result even when a single failure is due on the same
    // call.
    TheState().failures.insert(TheState().failures.begin(), Failure{name, true, 0, hr, false});
}

void ClearFailures() { TheState().failures.clear(); }

int LiveObjects() {
    int live = 0;
    // Released objects are still in the list, so the count has to be checked.
    for (auto& object : TheState().objects) live += object->refs > 0 ? 1 : 0;
    return live;
}

int LiveObjects(Kind kind) {
    int live = 0;
    for (auto& object : TheState().objects) live += object->kind == kind && object->refs > 0 ? 1 : 0;
    return live;
}

// Includes released objects, back to the last Reset().
int CreatedObjects(Kind kind) {
    return int(std::count_if(TheState().objects.begin(), TheState().objects.end(),
                             [kind](auto& object) { return object->kind == kind; }));
}

// Gives 0 for a released object and for an unknown one alike. For a device, the references held by
// its resources are included.
ULONG RefCount(IUnknown* object) {
    ObjectBase* found = Find(object);
    return found ? found->refs : 0;
}

const std::vector<std::string>& Errors() { return TheState().errors; }

void SetAdapterDisplayMode(const D3DDISPLAYMODE& mode) { TheState().adapterMode = mode; }
void SetDeviceDisplayMode(const D3DDISPLAYMODE& mode) { TheState().deviceMode = mode; }
void SetFrontBufferPicture(std::function<D3DCOLOR(UINT x, UINT y)> picture) {
    // An empty function brings the default back, so there is a picture to call in either case.
    TheState().frontBuffer = picture ? std::move(picture) : DefaultPicture;
}
// A reference that can be written to; changes last until Reset().
D3DCAPS8& Caps() { return TheState().caps; }
void SetTextureFormats(const std::vector<D3DFORMAT>& formats) { TheState().textureFormats = formats; }
// Added after the rounding in PitchFor, so a value that is not a multiple of 4 gives an unaligned
// pitch.
void SetExtraPitch(UINT bytes) { TheState().extraPitch = bytes; }

}  // namespace fake
