// Reading the desktop (the X11 root window) or one window's pixels for the device's GetFrontBuffer.
#include "platform/win32/bridge/sdl_bridge.h"
#include "platform/win32/sdl/x11_window.h"

#include <SDL.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

bool xErrorSeen = false;

// XGetImage of a rectangle outside the screen raises BadMatch, and Xlib's default handler ends
// the process; while the desktop is read, errors are only noted.
int NoteXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

BYTE Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = ShiftOf(mask);
    const unsigned long maximum = mask >> shift;
    return static_cast<BYTE>(((pixel & mask) >> shift) * 255 / maximum);
}

// Rows of one band of the screen, as X8R8G8B8 with opaque alpha, into rows of the given pitch.
void CopyBand(XImage* image, int readWidth, int rows, BYTE* bits, int pitch) {
    const bool direct32 = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                          image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                          image->byte_order == LSBFirst;
    for (int row = 0; row < rows; ++row) {
        BYTE* destination = bits + static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch);
        if (direct32) {
            std::memcpy(destination, image->data + static_cast<std::size_t>(row) * image->bytes_per_line,
                        static_cast<std::size_t>(readWidth) * 4);
            for (int column = 0; column < readWidth; ++column) destination[column * 4 + 3] = 0xFF;
        } else {
            for (int column = 0; column < readWidth; ++column) {
                const unsigned long pixel = XGetPixel(image, column, row);
                destination[column * 4 + 0] = Channel(pixel, image->blue_mask);
                destination[column * 4 + 1] = Channel(pixel, image->green_mask);
                destination[column * 4 + 2] = Channel(pixel, image->red_mask);
                destination[column * 4 + 3] = 0xFF;
            }
        }
    }
}

// Reads width x height pixels from the drawable's top-left corner (clipped to its size; the rest
// of the picture black) as A8R8G8B8 rows with opaque alpha.
bool CaptureDrawable(Display* display, Drawable drawable, int width, int height, BYTE* bits, int pitch) {
    // The drawable's size now, not at connection time: a mode change may have altered the screen.
    Window rootReturn = 0;
    int x = 0, y = 0;
    unsigned int drawableWidth = 0, drawableHeight = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, drawable, &rootReturn, &x, &y, &drawableWidth, &drawableHeight, &border,
                      &depth))
        return false;
    const int readWidth = width < static_cast<int>(drawableWidth) ? width : static_cast<int>(drawableWidth);
    const int readHeight =
        height < static_cast<int>(drawableHeight) ? height : static_cast<int>(drawableHeight);
    if (readWidth <= 0 || readHeight <= 0) return false;

    for (int row = 0; row < height; ++row)
        std::memset(bits + static_cast<std::size_t>(row) * pitch, 0, width * 4u);
    // The pixels are read in bands of rows: X's copy of them is then a band, not a second picture.
    constexpr int rowsPerBand = 64;
    XSync(display, False);
    xErrorSeen = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    bool read = true;
    for (int bandTop = 0; bandTop < readHeight && read; bandTop += rowsPerBand) {
        const int bandRows = readHeight - bandTop < rowsPerBand ? readHeight - bandTop : rowsPerBand;
        XImage* image = XGetImage(display, drawable, 0, bandTop, static_cast<unsigned>(readWidth),
                                  static_cast<unsigned>(bandRows), AllPlanes, ZPixmap);
        // XGetImage waits for its reply: an error has reached the handler by now, and the image is
        // then null.
        if (image == nullptr || xErrorSeen) {
            if (image != nullptr) XDestroyImage(image);
            read = false;
            break;
        }
        CopyBand(image, readWidth, bandRows, bits + static_cast<std::size_t>(bandTop) * pitch, pitch);
        XDestroyImage(image);
    }
    XSetErrorHandler(previous);
    if (!read) return false;
    for (int row = 0; row < readHeight; ++row) {
        BYTE* destination = bits + static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch);
        for (int column = readWidth; column < width; ++column) destination[column * 4 + 3] = 0xFF;
    }
    for (int row = readHeight; row < height; ++row) {
        BYTE* destination = bits + static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch);
        for (int column = 0; column < width; ++column) destination[column * 4 + 3] = 0xFF;
    }
    return true;
}

}  // namespace

bool DesktopCaptureAvailable(SDL_Window* window) { return win32::X11WindowOf(window).display != nullptr; }

bool CaptureDesktop(SDL_Window* window, int width, int height, BYTE* bits, int pitch) {
    Display* display = win32::X11WindowOf(window).display;
    if (display == nullptr) return false;
    return CaptureDrawable(display, DefaultRootWindow(display), width, height, bits, pitch);
}

bool CaptureWindow(SDL_Window* window, int width, int height, BYTE* bits, int pitch) {
    const win32::X11Window x11 = win32::X11WindowOf(window);
    if (x11.display == nullptr) return false;
    // A window that is not shown has no pixels to read (X would refuse with BadMatch).
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x11.display, x11.window, &attributes) || attributes.map_state != IsViewable)
        return false;
    return CaptureDrawable(x11.display, x11.window, width, height, bits, pitch);
}
