// Puts the shell's process-wide state (settings, language, held keys, active window) back to its
// start values between tests, with a fresh headless host.
#include "tests/app/app_state.h"

#include <cstring>

#include "app/messages.h"
#include "app/settings.h"
#include "app/window_proc.h"
#include "platform/win32/headless/headless_host.h"

void ResetAppState() {
    Settings = SettingsValues{};
    useEnglish = 1;
    std::memset(keyDown, 0, sizeof(keyDown));
    std::memset(keyPressed, 0, sizeof(keyPressed));
    windowActive = 1;
}

void AppStateTest::SetUp() {
    headless::Install();
    ResetAppState();
}

void AppStateTest::TearDown() { ResetAppState(); }
