// Creation and teardown of everything below the settings: the Direct3D object, the window class
// and window, the device, and the scene; and the projection that follows the window's size.
#ifndef LUMAVETH_DISPLAY_DISPLAY_H
#define LUMAVETH_DISPLAY_DISPLAY_H

#include <d3d8.h>
#include <windows.h>

class Scene;

extern IDirect3D8* direct3d;
extern IDirect3DDevice8* device;
extern HWND mainWindow;
extern Scene* scene;
// Raised by any failing step of scene construction; never lowered again.
extern int sceneFailed;

// True when the display and the scene stand; false after a message was shown and everything that
// was created has been released.
bool CreateDisplay(const char* title, int width, int height, int colorbit, BYTE fullscreen);

// Releases and destroys whatever exists; every handle is null afterwards.
void DestroyDisplay();

// Sets the projection transform for a drawing area of width x height pixels.
void SetProjection(int width, int height);

#endif
