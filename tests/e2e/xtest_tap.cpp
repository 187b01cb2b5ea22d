// e2e_xtest_tap: taps keys on the X display in $DISPLAY as fast as a keyboard can, through the
// XTEST extension. Every press and release of all the arguments is queued first and sent in one
// batch by one XFlush, so the X server delivers the press and its release together: no gap a frame
// could fall into (xdotool leaves one between its keydown and keyup).
//   e2e_xtest_tap KEY[+KEY...]...
// KEY is a keysym name (Escape, F4, F12, h, Control_L). With + the keys are pressed in order and
// released in reverse, as a chord (Control_L+l). Exit code 0 once the server has taken the batch,
// 1 when the display or XTEST is missing, 2 for an unknown key or no argument.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The keycodes of one argument's chord, in pressing order; empty when a name is unknown.
std::vector<KeyCode> ChordKeycodes(Display* display, const std::string& chord) {
    std::vector<KeyCode> codes;
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = chord.find('+', start);
        const std::string name =
            chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const KeySym symbol = XStringToKeysym(name.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code == 0) {
            std::fprintf(stderr, "e2e_xtest_tap: no key '%s' on this display\n", name.c_str());
            return {};
        }
        codes.push_back(code);
        if (plus == std::string::npos) return codes;
        start = plus + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: e2e_xtest_tap KEY[+KEY...]...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "e2e_xtest_tap: cannot open the display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "e2e_xtest_tap: the display has no XTEST extension\n");
        XCloseDisplay(display);
        return 1;
    }
    std::vector<std::vector<KeyCode>> chords;
    for (int i = 1; i < argc; ++i) {
        chords.push_back(ChordKeycodes(display, argv[i]));
        if (chords.back().empty()) {
            XCloseDisplay(display);
            return 2;
        }
    }
    // Nothing is sent before the flush: Xlib buffers the requests.
    for (const std::vector<KeyCode>& chord : chords) {
        for (KeyCode code : chord) XTestFakeKeyEvent(display, code, True, CurrentTime);
        for (auto code = chord.rbegin(); code != chord.rend(); ++code) {
            XTestFakeKeyEvent(display, *code, False, CurrentTime);
        }
    }
    XFlush(display);
    // A round trip: the server has handled the whole batch before the caller goes on.
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
