// The application tests' state helpers (tests/app/app_state.h) for the Windows build: the same
// reset of the shell's process-wide state, with no stand-in host to install (the real Win32 is
// the host there).
#include "tests/app/app_state.h"

#include <cstring>

#include "app/messages.h"
#include "app/settings.h"
#include "app/window_proc.h"

void ResetAppState() {
    Settings = SettingsValues{};
    useEnglish = 1;
    std::memset(keyDown, 0, sizeof(keyDown));
    std::memset(keyPressed, 0, sizeof(keyPressed));
    windowActive = 1;
}

void AppStateTest::SetUp() { ResetAppState(); }

void AppStateTest::TearDown() { ResetAppState(); }
