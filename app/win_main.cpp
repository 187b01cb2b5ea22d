// WinMain: reads the settings, asks the fullscreen question when they call for it, builds the
// display and runs the one loop of the program: drain the message queue, draw a frame, look at Esc
// and F4, forget the presses of the pass.
#include "app/win_main.h"

#include "app/messages.h"
#include "app/settings.h"
#include "app/window_proc.h"
#include "display/display.h"
#include "display/scene.h"

HINSTANCE appInstance = nullptr;

namespace {

constexpr int failedExitCode = 1;

bool CreateDisplayFromSettings() {
    return CreateDisplay(windowTitle, Settings.width, Settings.height, Settings.colorbit,
                         Settings.fullscreen);
}

// The scene holds device resources, so it goes before the display beneath it.
void DeleteScene() {
    delete scene;
    scene = nullptr;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
    appInstance = instance;
    if (LoadSettings() && ShowMessage(MessageKey::FullscreenQuestion) == IDNO) {
        Settings.fullscreen = 0;
    }
    // A display or scene that cannot be made ends the program as a failure, after its messages.
    if (!CreateDisplayFromSettings()) {
        return failedExitCode;
    }

    MSG msg = {};
    bool quitRequested = false;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        // The queue is empty: one frame, then the commands that concern the whole display.
        if (windowActive && scene != nullptr) {
            scene->Render();
        }
        // A key counts when it is down or went down since the last pass: a tap shorter than a pass
        // is drained, press and release, before the loop gets here.
        if (KeyDownInPass(VK_ESCAPE)) {
            quitRequested = true;
        }
        if (KeyDownInPass(VK_F4)) {
            // No reset in place: everything below the settings is torn down and built again. The
            // entry is cleared, so a held F4 switches again only with its next auto-repeat.
            keyDown[VK_F4] = 0;
            DeleteScene();
            DestroyDisplay();
            Settings.fullscreen = Settings.fullscreen ? 0 : 1;
            if (!CreateDisplayFromSettings()) {
                return failedExitCode;
            }
        }
        EndKeyPass();
        if (quitRequested) {
            break;
        }
    }

    DeleteScene();
    DestroyDisplay();
    // WM_QUIT carries the exit code. Esc is a normal end too and gives 0: the wParam of the last
    // message removed would be the Esc key's own code (27), which callers would read as a failure.
    return quitRequested ? 0 : static_cast<int>(msg.wParam);
}
