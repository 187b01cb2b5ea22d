// The process entry: hands over to WinMain as the Windows start-up code does. The program takes no
// arguments, so the command line it passes on is empty.
#include <windows.h>

namespace {

constexpr int showDefault = 10;  // SW_SHOWDEFAULT
char emptyCommandLine[] = "";

}  // namespace

int main() { return WinMain(GetModuleHandleA(nullptr), nullptr, emptyCommandLine, showDefault); }
