// The process entry of the page: hands over to WinMain as the Windows start-up code does, then
// ends the runtime with WinMain's exit code, which the page shows (Module.onExit). The loop's
// yields to the browser (ASYNCIFY) make main return more than once to the browser; only this end
// carries the program's code.
#include <emscripten.h>
#include <windows.h>

namespace {

constexpr int showDefault = 10;  // SW_SHOWDEFAULT
char emptyCommandLine[] = "";

}  // namespace

int main() {
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, emptyCommandLine, showDefault);
    emscripten_force_exit(code);
    return code;
}
