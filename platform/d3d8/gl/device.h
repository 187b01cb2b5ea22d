// IDirect3DDevice8 over an OpenGL context of the device window: OpenGL 3.3 core on the desktop,
// OpenGL ES 3.0 (WebGL 2) in the browser (gl_dialect.h).
//
// [X] back buffer of the asked size and format (R5G6B5, R8G8B8, X8R8G8B8, A8R8G8B8, X1R5G5B5,
//     A1R5G5B5), auto depth D16 / D24X8 / D24S8 / D32, exactly 2..16 samples where OpenGL has them
// [X] drawn straight into the window while its client area has the back buffer's size and the
//     format allows it; otherwise offscreen and stretched onto the client area at Present
// [X] windowed, and fullscreen with a real mode change or a letterboxed picture
// [X] Clear (viewport and rectangles), BeginScene/EndScene, Present
// [X] world/view/projection, viewport, culling, depth, fill mode, blending, alpha test, lighting
//     off (on: unlit black, as with no lights and no material)
// [X] texture stage 0: DISABLE, SELECTARG1/2, MODULATE, MODULATE2X, ADD over TEXTURE, DIFFUSE and
//     CURRENT; MIN/MAG/MIP filters, addressing; TEXTUREFACTOR and the states of stages 1..7 are kept,
//     not drawn
// [X] FVF positions XYZ or XYZRHW with DIFFUSE and TEX1 (NORMAL, SPECULAR, more sets skipped)
// [X] GetFrontBuffer: the desktop as shown (fullscreen: the presented frame); the last frame on
//     black where the desktop cannot be read
// [X] textures in the default, managed and system-memory pools; UpdateTexture from system memory
//     into the default pool
// [X] QueryInterface answers IUnknown and IDirect3DDevice8
// [X] recorded state blocks (BeginStateBlock ... EndStateBlock, Capture, Apply, Delete) of every
//     state the device keeps: render and stage states, textures, transforms, viewport, vertex
//     shader, stream source
// [ ] CreateStateBlock (the predefined sets of states): D3DERR_INVALIDCALL
// [ ] the rest of IDirect3DDevice8 (swap chains, Reset, render targets, lights, shaders,
//     palettes, index buffers, patches): D3DERR_INVALIDCALL, 0 or nothing
// [ ] Present's rectangles, window override and dirty region are not honoured
// [ ] lights and materials, fog, stencil operations, point sprites
#ifndef LUMAVETH_PLATFORM_D3D8_GL_DEVICE_H
#define LUMAVETH_PLATFORM_D3D8_GL_DEVICE_H

#include <d3d8.h>

#include "platform/com/com_object.h"
#include "platform/d3d8/gl/back_buffer.h"
#include "platform/d3d8/gl/conversions.h"
#include "platform/d3d8/gl/fullscreen.h"
#include "platform/d3d8/gl/gl_dialect.h"
#include "platform/d3d8/gl/gl_limits.h"
#include "platform/d3d8/gl/gl_state.h"
#include "platform/d3d8/gl/texture_sampling.h"
#include "platform/d3d8/gl/shading_state.h"

#include <vector>

struct SDL_Window;

namespace d3d8gl {

class GlDirect3D8;
class GlTexture;
class GlVertexBuffer;
struct StateBlock;

constexpr int renderStateCount = 256;
constexpr int stageCount = 8;
constexpr int stageStateCount = 32;

class GlDevice final : public com::Object<IDirect3DDevice8, com::RefCounter> {
public:
    // The whole of CreateDevice beneath the checks of its arguments.
    static HRESULT Create(GlDirect3D8* direct3d, SDL_Window* window, const D3DPRESENT_PARAMETERS& parameters,
                          IDirect3DDevice8** result);

    // device.cpp, device_state.cpp, device_state_block.cpp, device_draw.cpp, device_present.cpp,
    // device_front_buffer.cpp
    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8** direct3d) override;
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT STDMETHODCALLTYPE GetDisplayMode(D3DDISPLAYMODE* mode) override;
    HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                                      const RGNDATA* dirtyRegion) override;
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DTexture8** texture) override;
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                                 IDirect3DVertexBuffer8** vertexBuffer) override;
    HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                                 IDirect3DSurface8** surface) override;
    HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture8* sourceTexture,
                                            IDirect3DBaseTexture8* destinationTexture) override;
    HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8* destSurface) override;
    HRESULT STDMETHODCALLTYPE BeginScene() override;
    HRESULT STDMETHODCALLTYPE EndScene() override;
    HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                                    DWORD stencil) override;
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                   DWORD* value) override;
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                   DWORD value) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex,
                                            UINT primitiveCount) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                              const void* vertexStreamZeroData,
                                              UINT vertexStreamZeroStride) override;
    HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD handle) override;
    HRESULT STDMETHODCALLTYPE GetVertexShader(DWORD* handle) override;
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData,
                                              UINT stride) override;
    HRESULT STDMETHODCALLTYPE GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData,
                                              UINT* stride) override;
    HRESULT STDMETHODCALLTYPE BeginStateBlock() override;
    HRESULT STDMETHODCALLTYPE EndStateBlock(DWORD* token) override;
    HRESULT STDMETHODCALLTYPE ApplyStateBlock(DWORD token) override;
    HRESULT STDMETHODCALLTYPE CaptureStateBlock(DWORD token) override;
    HRESULT STDMETHODCALLTYPE DeleteStateBlock(DWORD token) override;
    HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) override;

    // device_uncalled.cpp: the calls neither the program nor D3DX makes.
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override;
    UINT STDMETHODCALLTYPE GetAvailableTextureMem() override;
    HRESULT STDMETHODCALLTYPE ResourceManagerDiscardBytes(DWORD bytes) override;
    HRESULT STDMETHODCALLTYPE GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
    HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT xHotSpot, UINT yHotSpot,
                                                  IDirect3DSurface8* cursorBitmap) override;
    void STDMETHODCALLTYPE SetCursorPosition(UINT xScreenSpace, UINT yScreenSpace, DWORD flags) override;
    BOOL STDMETHODCALLTYPE ShowCursor(BOOL show) override;
    HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* presentationParameters,
                                                        IDirect3DSwapChain8** swapChain) override;
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* presentationParameters) override;
    HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                            IDirect3DSurface8** result) override;
    HRESULT STDMETHODCALLTYPE GetRasterStatus(D3DRASTER_STATUS* rasterStatus) override;
    void STDMETHODCALLTYPE SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override;
    void STDMETHODCALLTYPE GetGammaRamp(D3DGAMMARAMP* ramp) override;
    HRESULT STDMETHODCALLTYPE CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels,
                                                  DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                  IDirect3DVolumeTexture8** texture) override;
    HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                                                D3DPOOL pool, IDirect3DCubeTexture8** texture) override;
    HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DIndexBuffer8** indexBuffer) override;
    HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                                 D3DMULTISAMPLE_TYPE multiSample, BOOL lockable,
                                                 IDirect3DSurface8** surface) override;
    HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                        D3DMULTISAMPLE_TYPE multiSample,
                                                        IDirect3DSurface8** surface) override;
    HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8* sourceSurface, const RECT* sourceRects,
                                        UINT rectCount, IDirect3DSurface8* destinationSurface,
                                        const POINT* destPoints) override;
    HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirect3DSurface8* renderTarget,
                                              IDirect3DSurface8* newZStencil) override;
    HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8** renderTarget) override;
    HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface8** zStencilSurface) override;
    HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state,
                                                const D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL8* material) override;
    HRESULT STDMETHODCALLTYPE SetLight(DWORD index, const D3DLIGHT8* light) override;
    HRESULT STDMETHODCALLTYPE GetLight(DWORD index, D3DLIGHT8* light) override;
    HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, BOOL enable) override;
    HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD index, const float* plane) override;
    HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD index, float* plane) override;
    HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS8* clipStatus) override;
    HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS8* clipStatus) override;
    HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD* passes) override;
    HRESULT STDMETHODCALLTYPE GetInfo(DWORD devInfoId, void* devInfoStruct, DWORD devInfoStructSize) override;
    HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT paletteNumber, const PALETTEENTRY* entries) override;
    HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT paletteNumber, PALETTEENTRY* entries) override;
    HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT paletteNumber) override;
    HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT* paletteNumber) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, UINT minIndex,
                                                   UINT vertexCount, UINT startIndex,
                                                   UINT primitiveCount) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex,
                                                     UINT vertexIndices, UINT primitiveCount,
                                                     const void* indexData, D3DFORMAT indexDataFormat,
                                                     const void* vertexStreamZeroData,
                                                     UINT vertexStreamZeroStride) override;
    HRESULT STDMETHODCALLTYPE ProcessVertices(UINT sourceStartIndex, UINT destIndex, UINT vertexCount,
                                              IDirect3DVertexBuffer8* destBuffer, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD* declaration, const DWORD* function,
                                                 DWORD* handle, DWORD usage) override;
    HRESULT STDMETHODCALLTYPE DeleteVertexShader(DWORD handle) override;
    HRESULT STDMETHODCALLTYPE SetVertexShaderConstant(DWORD firstRegister, const void* constantData,
                                                      DWORD constantCount) override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderConstant(DWORD firstRegister, void* constantData,
                                                      DWORD constantCount) override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderDeclaration(DWORD handle, void* data,
                                                         DWORD* sizeOfData) override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderFunction(DWORD handle, void* data, DWORD* sizeOfData) override;
    HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) override;
    HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) override;
    HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD* function, DWORD* handle) override;
    HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD handle) override;
    HRESULT STDMETHODCALLTYPE GetPixelShader(DWORD* handle) override;
    HRESULT STDMETHODCALLTYPE DeletePixelShader(DWORD handle) override;
    HRESULT STDMETHODCALLTYPE SetPixelShaderConstant(DWORD firstRegister, const void* constantData,
                                                     DWORD constantCount) override;
    HRESULT STDMETHODCALLTYPE GetPixelShaderConstant(DWORD firstRegister, void* constantData,
                                                     DWORD constantCount) override;
    HRESULT STDMETHODCALLTYPE GetPixelShaderFunction(DWORD handle, void* data, DWORD* sizeOfData) override;
    HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT handle, const float* segmentCounts,
                                            const D3DRECTPATCH_INFO* info) override;
    HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT handle, const float* segmentCounts,
                                           const D3DTRIPATCH_INFO* info) override;
    HRESULT STDMETHODCALLTYPE DeletePatch(UINT handle) override;

    // Makes this device's context current on the thread (cheap when it already is), sends the
    // draws still queued, then the context state changed since (gl_state.h): every call that
    // reaches OpenGL comes through here first, so OpenGL sees the draws and whatever follows them
    // in the order the caller made them, under the states the caller set.
    void MakeCurrent();
    const GlLimits& Limits() const { return limits; }
    // A vertex buffer's OpenGL buffer is going: no vertex array layout may count on it any more
    // (its name may come back for another buffer).
    void ForgetVertexBuffer(GLuint buffer);
    // A texture's OpenGL texture is going: OpenGL unbinds it where it is bound.
    void ForgetTexture(GLuint texture) { gl.ForgetTexture(texture); }
    // Binds a vertex buffer's OpenGL buffer to GL_ARRAY_BUFFER for an upload.
    void BindArrayBuffer(GLuint buffer) { gl.BindArrayBuffer(buffer); }
    // The ES dialect makes the shading program of the device's states (with `block`'s over them,
    // and `texture` bound if given) ahead of the draw that needs it: a new program's status is
    // read at once, which in a browser waits for the GPU process, and that wait is short while
    // no large upload is on its way (device_draw.cpp). The desktop dialect makes programs at the
    // draw.
    void PrepareProgram(const StateBlock* block, GlTexture* texture);

private:
    GlDevice(GlDirect3D8* direct3d, SDL_Window* window, const D3DPRESENT_PARAMETERS& parameters);
    ~GlDevice() override;

    HRESULT Initialize();
    void SetDefaultStates();
    void ReleaseBindings();

    // device_state.cpp
    void SendContextState();
    void MakeShading();
    void MakeStageSampling();
    // What SetTexture, SetStreamSource and SetViewport do beneath their checks, and what applying
    // a state block does for each of them.
    void BindTexture(DWORD stage, GlTexture* texture);
    void BindStreamSource(GlVertexBuffer* buffer, UINT stride);
    void StoreViewport(const D3DVIEWPORT8& value) {
        viewport = value;
        dirty |= dirtyViewport | dirtyShading;
    }

    // device_state_block.cpp
    // The block of a token EndStateBlock handed out; null for any other token.
    StateBlock* FindStateBlock(DWORD token) const;
    void DeleteStateBlocks();

    // device_draw.cpp
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, VertexArrayState& array, GLuint buffer,
                 UINT stride, GLint firstVertex);
    void BindVertexLayout(VertexArrayState& state, GLuint buffer, GLintptr offset, UINT stride);
    void QueueDraw(GLenum mode, GLint first, GLsizei count);
    void SendQueuedDraws();

    // device_edges.cpp: the fill modes where OpenGL has no glPolygonMode (ES): a wireframe as the
    // triangles' edges, hidden where the solid triangles would hide them; points as the vertices.
    void DrawVertices(GLenum mode, GLint first, GLsizei count) {
        if (glEs && renderStates[D3DRS_FILLMODE] != D3DFILL_SOLID) {
            DrawUnfilled(mode, first, count);
        } else {
            glDrawArrays(mode, first, count);
        }
    }
    void DrawUnfilled(GLenum mode, GLint first, GLsizei count);

    // device_present.cpp
    // Black, depth 1 and stencil 0 over the whole draw target bound, as a new back buffer shows.
    void ClearWholeTarget();
    void ChooseDrawTarget(int windowWidth, int windowHeight);
    void BindDrawTarget();
    bool ShowsWindowFramebufferDirectly(int windowWidth, int windowHeight) const;
    RECT PictureRectInWindow(int windowWidth, int windowHeight) const;
    bool KeepsLastFrame() const;

    // device_front_buffer.cpp
    RECT PictureRectOnDisplay() const;
    void ComposeFrontBuffer(const RECT& picture, int displayWidth, int displayHeight, BYTE* bits, int pitch);

    GlDirect3D8* direct3d;
    SDL_Window* window;
    void* context = nullptr;  // SDL_GLContext
    D3DPRESENT_PARAMETERS parameters;
    const ColorFormat* colorFormat = nullptr;
    const DepthFormat* depthFormat = nullptr;
    int samples = 0;
    GlLimits limits;
    bool fullscreen = false;
    FullscreenState fullscreenState;
    bool desktopReadable = false;
    bool windowFramebufferFits = false;  // format, depth and samples allow drawing straight in
    bool drawDirect = false;
    bool inScene = false;

    BackBuffer backBuffer;
    ShaderProgram program;
    ShadingState shading;
    // What OpenGL has, and the categories of the state below that it does not have yet.
    GlState gl;
    unsigned dirty = 0;
    // Stream-source draws waiting for the next call that reaches OpenGL, all of one primitive type:
    // the sphere's strips go as one glMultiDrawArrays, which costs the driver one draw's set-up in
    // place of one each.
    static constexpr int maxQueuedDraws = 32;
    GLenum queuedMode = GL_TRIANGLES;
    GLint queuedFirst[maxQueuedDraws] = {};
    GLsizei queuedCount[maxQueuedDraws] = {};
    int queuedDraws = 0;
    // Stage 0's sampling as its stage states ask for it, made at the next draw after one of them
    // or the texture changed, and given to the texture it draws with.
    SamplerSettings stageSampling;
    GLuint streamingBuffer = 0;
    // The edges of an unfilled draw where OpenGL has no polygon mode, as line indices (made only
    // while a wireframe is drawn; the vector keeps its memory from frame to frame).
    GLuint edgeIndexBuffer = 0;
    std::vector<GLuint> edgeIndices;
    GLsizeiptr streamingCapacity = 0;
    GLsizeiptr streamingOffset = 0;

    DWORD renderStates[renderStateCount] = {};
    DWORD stageStates[stageCount][stageStateCount] = {};
    D3DMATRIX world = {};
    D3DMATRIX view = {};
    D3DMATRIX projection = {};
    D3DMATRIX textureTransforms[stageCount] = {};
    D3DVIEWPORT8 viewport = {};
    GlTexture* textures[stageCount] = {};
    GlVertexBuffer* streamSource = nullptr;
    UINT streamStride = 0;
    DWORD vertexShader = 0;

    // The block being recorded between BeginStateBlock and EndStateBlock: the Set calls store into
    // it instead of into the state above.
    StateBlock* recording = nullptr;
    // The blocks handed out, at their token less one; null where one was deleted.
    std::vector<StateBlock*> stateBlocks;
};

}  // namespace d3d8gl

#endif
