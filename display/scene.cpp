// The scene of one display: its construction (device state, sphere buffer, font, texture), its
// teardown, and the sphere's vertex buffer.
#include "display/scene.h"

#include <cstring>
#include <new>

#include <d3dx8.h>

#include "app/messages.h"
#include "app/settings.h"
#include "display/display.h"
#include "display/screen_font.h"
#include "display/sphere.h"

namespace {

const char texturePath[] = "data/Earth.JPG";
const D3DCOLOR opaqueBlackKey = 0xFF000000;

}  // namespace

Scene::Scene() {
    SetupDevice();
    // The cursor stays hidden for the scene's life in fullscreen; the destructor shows it again.
    if (Settings.fullscreen) ShowCursor(FALSE);

    if (!CreateSphereBuffer()) {
        sceneFailed = 1;
        return;
    }

    font = new (std::nothrow) ScreenFont;
    if (font == nullptr) sceneFailed = 1;
    if (sceneFailed) return;

    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);

    HRESULT loaded = D3DXCreateTextureFromFileExA(device, texturePath, 0, 0, D3DX_DEFAULT, 0, D3DFMT_R8G8B8,
                                                  D3DPOOL_DEFAULT, D3DX_FILTER_BOX, D3DX_FILTER_BOX,
                                                  opaqueBlackKey, nullptr, nullptr, &texture);
    if (FAILED(loaded)) {
        texture = nullptr;
        ShowMessage(MessageKey::TextureMissing, mainWindow);
        sceneFailed = 1;
    }
}

Scene::~Scene() {
    if (font != nullptr) {
        font->Release();
        delete font;
        font = nullptr;
    }
    if (vertexBuffer != nullptr) {
        vertexBuffer->Release();
        vertexBuffer = nullptr;
    }
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
    // The main loop inverts the fullscreen flag only after the scene is gone, so this pairs with the
    // constructor's call.
    if (Settings.fullscreen) ShowCursor(TRUE);
}

void Scene::SetupDevice() {
    int width = Settings.width;
    int height = Settings.height;
    if (!Settings.fullscreen) {
        RECT client = {};
        GetClientRect(mainWindow, &client);
        width = client.right;
        height = client.bottom;
    }
    SetProjection(width, height);

    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_WORLD, &identity);
}

bool Scene::CreateSphereBuffer() {
    // A sphere needs at least one band and no negative segment count.
    if (rings <= 0 || segments < 0) return false;
    const size_t count = size_t(rings) * size_t(segments + 1) * 2;
    const UINT length = UINT(count * sizeof(SphereVertex));

    SphereVertex* vertices = new (std::nothrow) SphereVertex[count];
    if (vertices == nullptr) return false;
    BuildSphereVertices(rings, segments, vertices);

    bool created = false;
    if (SUCCEEDED(
            device->CreateVertexBuffer(length, 0, sphereVertexFormat, D3DPOOL_DEFAULT, &vertexBuffer))) {
        BYTE* locked = nullptr;
        if (SUCCEEDED(vertexBuffer->Lock(0, length, &locked, 0))) {
            std::memcpy(locked, vertices, length);
            vertexBuffer->Unlock();
            created = true;
        }
    } else {
        vertexBuffer = nullptr;
    }
    delete[] vertices;
    return created;
}
