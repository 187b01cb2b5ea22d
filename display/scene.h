// The scene of one display: the sphere's vertex buffer, the Earth texture, the overlay font, the
// frame timer and the frame-rate meter.
#ifndef LUMAVETH_DISPLAY_SCENE_H
#define LUMAVETH_DISPLAY_SCENE_H

#include <d3d8.h>

#include "display/frame_timer.h"

class ScreenFont;

// The sphere's angle in degrees; lives for the whole process and survives a display rebuild.
extern float rotationDegrees;

class Scene {
public:
    // Never throws: a failing step raises sceneFailed, which CreateDisplay examines.
    Scene();
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void SetupDevice();
    bool CreateSphereBuffer();
    void Render();
    void SaveScreenshot();

    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    IDirect3DTexture8* texture = nullptr;
    FrameTimer timer;
    ScreenFont* font = nullptr;
    int rings = 20;
    int segments = 40;
    float frameSeconds = 0.005f;
    float windowSeconds = 0.0f;
    float windowFrames = 0.0f;
    float displayedFps = 0.0f;
    char fpsText[104] = {};
    // The value fpsText was made from: the text is made again when the shown rate changes, not in
    // every frame.
    float fpsTextValue = 0.0f;
    bool fpsTextMade = false;
};

#endif
