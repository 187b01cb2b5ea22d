// lumaveth-message-box: shows one SDL message box and prints the id of the button picked.
//
// The program starts it for every box, as a child in a process group of its own that dies with
// the program (PR_SET_PDEATHSIG): SDL's X11 box may fork a process of its own to show the dialog,
// and neither may outlive the program, not even when the program is killed outright. That process
// dies with the helper too (its own death signal), so killing the helper outright closes the box.
//
// Arguments: FLAGS CAPTION TEXT, then ID BUTTONFLAGS LABEL for each button (at most three).
// Exit code 0 with the id (or -1 for a box closed without a button) on standard output; 2 for bad
// arguments; 3 when no box could be shown, with the reason on standard error.
#include <SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/win32/sdl/box_helper/box_fonts.h"
#include "platform/win32/sdl/box_helper/box_text.h"
#include "platform/win32/sdl/sdl_message_box_forks.h"
#include "platform/win32/sdl/sdl_message_box_request.h"

namespace {

// Characters a row and rows a box: a box of the longest text fits on an 800 x 600 screen.
constexpr std::size_t textWidth = 72;
constexpr std::size_t textLines = 24;

// The program is gone (or asks the box away): the whole group goes, SDL's dialog process included.
void EndGroup(int) { kill(0, SIGKILL); }

}  // namespace

int main(int argc, char** argv) {
    // A group of its own (the program gives it one already; the launcher does not), so that ending
    // the group takes SDL's dialog process and nothing of whoever started the helper. It ends when
    // its parent does, also when that is the launcher.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    struct sigaction action = {};
    action.sa_handler = EndGroup;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        sigaction(signalNumber, &action, nullptr);
    }
    win32::WatchDialogForks();
    if (argc < 4 || (argc - 4) % 3 != 0 || (argc - 4) / 3 > 3) {
        return 2;
    }
    win32::SdlBoxRequest request;
    request.flags = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    request.caption = argv[2];
    request.text = win32::WrapBoxText(argv[3], textWidth, textLines);
    for (int i = 4; i + 2 < argc; i += 3) {
        win32::SdlBoxButton& button = request.buttons[request.count++];
        button.id = std::atoi(argv[i]);
        button.flags = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        button.text = argv[i + 2];
    }
    int chosen = -1;
    if (!win32::ShowSdlBoxHere(request, &chosen)) {
        // SDL names only the last way it tried (zenity, for one): without a font the reason is that.
        if (win32::XServerLacksBoxFont()) {
            std::fprintf(stderr,
                         "lumaveth-message-box: no message box: the X server has no font for it (the core "
                         "X fonts of Debian's xfonts-base, in its font path)\n");
        } else {
            std::fprintf(stderr, "lumaveth-message-box: no message box: %s\n", SDL_GetError());
        }
        _exit(3);
    }
    std::printf("%d\n", chosen);
    std::fflush(stdout);
    // No exit handlers: whatever SDL's X11 box left behind is the system's to take back.
    _exit(0);
}
