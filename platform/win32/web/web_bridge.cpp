// What the OpenGL device asks of its host through the bridge, in the browser. The windows' WebGL
// contexts are made with the attributes of the desktop windows (web_video.cpp); a page has no
// window manager to work around. The desktop a page can read is the page's own canvases: the
// screen as the page knows it, black, with each shown canvas at its place on it, as it shows on
// the page (the canvases keep their pictures after each frame, so they can be read at any time).
#include <emscripten.h>

#include "platform/win32/bridge/host_bridge.h"
#include "platform/win32/core/input.h"
#include "platform/win32/web/web_window.h"

// clang-format off
// Draws the shown canvases at their places on the screen (or only the canvas of `id`, at 0, 0)
// into a width x height picture, black elsewhere, and writes it as B, G, R, A rows of `pitch`
// bytes. False without a document.
EM_JS(int, lumaveth_capture_canvases, (int id, int width, int height, BYTE* bits, int pitch), {
    if (typeof document === 'undefined' || typeof OffscreenCanvas !== 'function') return 0;
    const picture = new OffscreenCanvas(width, height);
    const context = picture.getContext('2d', {willReadFrequently: true});
    if (!context) return 0;
    context.fillStyle = '#000';
    context.fillRect(0, 0, width, height);
    const canvases = id ? [document.getElementById('lumaveth-window-' + id)]
                        : [...document.querySelectorAll('canvas.lumaveth-window')];
    for (const canvas of canvases) {
        if (!canvas || canvas.hidden) continue;
        if (document.fullscreenElement === canvas) {
            // Fullscreen the canvas covers the screen, its picture as large as it fits.
            const scale = Math.min(width / canvas.width, height / canvas.height);
            context.drawImage(canvas, (width - canvas.width * scale) / 2, (height - canvas.height * scale) / 2,
                              canvas.width * scale, canvas.height * scale);
            continue;
        }
        const place = Module.lumavethScreenPlace(canvas);
        context.drawImage(canvas, id ? 0 : place.x, id ? 0 : place.y, place.width, place.height);
    }
    const rgba = context.getImageData(0, 0, width, height).data;
    for (let row = 0; row < height; ++row) {
        const line = HEAPU8.subarray(bits + row * pitch, bits + row * pitch + width * 4);
        const from = row * width * 4;
        for (let i = 0; i < width * 4; i += 4) {
            line[i] = rgba[from + i + 2];
            line[i + 1] = rgba[from + i + 1];
            line[i + 2] = rgba[from + i];
            line[i + 3] = 255;
        }
    }
    return 1;
});
// clang-format on

namespace win32 {
bool StartHostVideo() { return true; }
}  // namespace win32

void SetHostGlAttributes() {}

bool CoverDisplayByHand(SDL_Window*, int, WindowGeometry*) { return false; }
void PlaceWindowBack(SDL_Window*, const WindowGeometry&) {}

void ReportWindowOverDisplay(SDL_Window* window, int) {
    const HWND handle = HwndFromHostWindow(window);
    if (handle != nullptr) win32::input::Moved(handle, 0, 0);
}

bool DesktopCaptureAvailable(SDL_Window* window) { return window != nullptr; }

bool CaptureDesktop(SDL_Window* window, int width, int height, BYTE* bits, int pitch) {
    return window != nullptr && lumaveth_capture_canvases(0, width, height, bits, pitch) != 0;
}

bool CaptureWindow(SDL_Window* window, int width, int height, BYTE* bits, int pitch) {
    return window != nullptr && window->shown &&
           lumaveth_capture_canvases(window->id, width, height, bits, pitch) != 0;
}
