// One frame of the scene: the per-frame keys, the spinning sphere, the frame rate and the help
// panel.
#include "display/scene.h"

#include <cmath>
#include <cstring>

#include "app/messages.h"
#include "app/window_proc.h"
#include "display/display.h"
#include "display/fps_text.h"
#include "display/screen_font.h"
#include "display/sphere.h"

float rotationDegrees = 0.0f;

namespace {

const BYTE keyH = 0x48;
const BYTE keyL = 0x4C;
const BYTE keyP = 0x50;
const float degreesPerSecond = 90.0f;
const float degreesToRadians = 0.0174532924f;

// The angle falls by 90 degrees per second. It is kept within one turn: far from zero the spacing of
// single-precision values outgrows a frame's turn and the sphere would slow down and stop.
void AdvanceRotation(float seconds) {
    rotationDegrees = std::fmod(rotationDegrees - seconds * degreesPerSecond, 360.0f);
}

// A turn about the y axis with z mirrored, moved 3 units away from the viewer.
D3DMATRIX WorldMatrix(float degrees) {
    const float angle = degrees * degreesToRadians;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    D3DMATRIX world = {};
    world._11 = c;
    world._13 = s;
    world._22 = 1.0f;
    world._31 = s;
    world._33 = -c;
    world._43 = 3.0f;
    world._44 = 1.0f;
    return world;
}

}  // namespace

void Scene::Render() {
    if (device == nullptr) return;

    // Each key counts when it is down or went down since the last pass (a tap within one pass).
    if (KeyDownInPass(keyL) && KeyDownInPass(VK_CONTROL)) {
        keyDown[keyL] = 0;
        useEnglish = useEnglish ? 0 : 1;
    }

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(D3DRS_FILLMODE, KeyDownInPass(keyP) ? D3DFILL_WIREFRAME : D3DFILL_SOLID);

    AdvanceRotation(frameSeconds);
    const D3DMATRIX world = WorldMatrix(rotationDegrees);
    device->SetTransform(D3DTS_WORLD, &world);

    device->SetTexture(0, texture);
    device->SetStreamSource(0, vertexBuffer, sizeof(SphereVertex));
    device->SetVertexShader(sphereVertexFormat);
    for (int band = 0; band < rings; ++band) {
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, UINT(band * (segments + 1) * 2), UINT(segments * 2));
    }

    if (font != nullptr) font->Begin();
    UpdateFrameMeter(timer, frameSeconds, windowSeconds, windowFrames, displayedFps);
    if (!fpsTextMade || std::memcmp(&fpsTextValue, &displayedFps, sizeof displayedFps) != 0) {
        FormatFps(displayedFps, fpsText, sizeof fpsText);
        fpsTextValue = displayedFps;
        fpsTextMade = true;
    }
    if (font != nullptr) font->Print(0, 0, fpsText);
    if (KeyDownInPass(VK_F12)) SaveScreenshot();
    if (KeyDownInPass(keyH) && font != nullptr) PrintHelpPanel(*font, useEnglish);
    if (font != nullptr) font->End();

    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}
