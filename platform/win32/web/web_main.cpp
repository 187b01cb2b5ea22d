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

// Ending the runtime unwinds the caller with a thrown ExitStatus. After the loop's first yield the
// program runs inside a browser callback that resumed it (a promise's), where nothing catches that
// throw and the page reports it as an uncaught error: the end is made in a task of its own, under
// the runtime's guard for callbacks, which takes ExitStatus as the normal end it is.
extern "C" EMSCRIPTEN_KEEPALIVE void lumaveth_end_runtime(int code) { emscripten_force_exit(code); }

// clang-format off
EM_JS(void, lumaveth_end_later, (int code), {
    setTimeout(() => callUserCallback(() => _lumaveth_end_runtime(code)));
});
// clang-format on

int main() {
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, emptyCommandLine, showDefault);
    lumaveth_end_later(code);
    return code;
}
