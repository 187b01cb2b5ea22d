// Reading the desktop (the X11 root window) or one window's pixels for the device's GetFrontBuffer:
// through shared memory (MIT-SHM) where the server offers it, else through the connection.
#include "platform/win32/bridge/host_bridge.h"
#include "platform/win32/sdl/x11_window.h"

#include <SDL.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstring>
#include <new>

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
            const char* source = image->data + static_cast<std::size_t>(row) * image->bytes_per_line;
            for (int column = 0; column < readWidth; ++column) {
                std::uint32_t pixel;
                std::memcpy(&pixel, source + column * 4, 4);
                pixel |= 0xFF000000u;
                std::memcpy(destination + column * 4, &pixel, 4);
            }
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

// The pixels are read in bands of rows: what is held besides the picture is a band (1 MiB at 1024
// pixels a row), not a second picture; 256 rows a band took about as long as 64 with the segment
// kept, in a quarter of the round trips.
constexpr int rowsPerBand = 256;

// A band-sized image in a segment of shared memory that the server writes into (MIT-SHM): no
// pixel goes through the connection. The segment is marked for removal as soon as the server has
// it, so that nothing outlives the process however it ends. Ready() is false where the server has
// no MIT-SHM (a remote display) or refuses the segment; the pixels are then read through the
// connection.
class SharedBand {
public:
    SharedBand(Display* display, Visual* visual, int depth, int width)
        : display(display), visual(visual), depth(depth), width(width) {
        if (!XShmQueryExtension(display)) return;
        image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                                static_cast<unsigned>(width), rowsPerBand);
        if (image == nullptr) return;
        segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * rowsPerBand,
                               IPC_CREAT | 0600);
        if (segment.shmid < 0) return;
        void* address = shmat(segment.shmid, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            shmctl(segment.shmid, IPC_RMID, nullptr);
            return;
        }
        segment.shmaddr = static_cast<char*>(address);
        image->data = segment.shmaddr;
        segment.readOnly = False;
        xErrorSeen = false;
        attached = XShmAttach(display, &segment) && (XSync(display, False), !xErrorSeen);
        shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    SharedBand(const SharedBand&) = delete;
    SharedBand& operator=(const SharedBand&) = delete;
    ~SharedBand() {
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
        }
        if (segment.shmaddr != nullptr) shmdt(segment.shmaddr);
        if (image != nullptr) {
            image->data = nullptr;  // the segment's, not the heap's
            XDestroyImage(image);
        }
    }

    bool Ready() const { return attached; }
    bool Fits(Display* other, Visual* otherVisual, int otherDepth, int otherWidth) const {
        return other == display && otherVisual == visual && otherDepth == depth && otherWidth == width;
    }
    Display* Owner() const { return display; }
    // Lets the segment go without a word to the server, whose connection may be gone.
    void Forget() { attached = false; }

    // rows (at most rowsPerBand) rows from the drawable at (0, top), or null.
    XImage* Read(Drawable drawable, int top, int rows) {
        image->height = rows;
        xErrorSeen = false;
        if (!XShmGetImage(display, drawable, image, 0, top, AllPlanes) || xErrorSeen) return nullptr;
        return image;
    }

private:
    Display* display;
    Visual* visual;
    int depth;
    int width;
    XShmSegmentInfo segment = {};
    XImage* image = nullptr;
    bool attached = false;
};

// The segment is kept from one reading to the next, for the same display and width: with F12 held
// the screen is read once a frame, and a fresh segment each time cost two round trips more and its
// pages faulted in anew, by the server and here. Null where there is no segment to be had.
SharedBand* keptBand = nullptr;

// Lets the kept segment go; without a word to the server when it may belong to a connection that
// is gone (another display, or one that refused it).
void DropKeptBand(bool tellServer) {
    if (keptBand == nullptr) return;
    if (!tellServer) keptBand->Forget();
    delete keptBand;
    keptBand = nullptr;
}

SharedBand* KeptBand(Display* display, Visual* visual, int depth, int width) {
    if (keptBand != nullptr && keptBand->Fits(display, visual, depth, width)) return keptBand;
    DropKeptBand(keptBand != nullptr && keptBand->Owner() == display);
    keptBand = new (std::nothrow) SharedBand(display, visual, depth, width);
    return keptBand;
}

// Reads the bands of rows [0, readHeight) x [0, readWidth) into the picture, through the kept
// segment or through the connection; false on an X error (a drawable partly off the screen).
bool ReadBands(Display* display, Drawable drawable, SharedBand* shared, int readWidth, int readHeight,
               BYTE* bits, int pitch) {
    for (int bandTop = 0; bandTop < readHeight; bandTop += rowsPerBand) {
        const int bandRows = readHeight - bandTop < rowsPerBand ? readHeight - bandTop : rowsPerBand;
        BYTE* band = bits + static_cast<std::size_t>(bandTop) * pitch;
        if (shared != nullptr) {
            XImage* image = shared->Read(drawable, bandTop, bandRows);
            if (image == nullptr) return false;
            CopyBand(image, readWidth, bandRows, band, pitch);
            continue;
        }
        XImage* image = XGetImage(display, drawable, 0, bandTop, static_cast<unsigned>(readWidth),
                                  static_cast<unsigned>(bandRows), AllPlanes, ZPixmap);
        // XGetImage waits for its reply: an error has reached the handler by now, and the image is
        // then null.
        if (image == nullptr || xErrorSeen) {
            if (image != nullptr) XDestroyImage(image);
            return false;
        }
        CopyBand(image, readWidth, bandRows, band, pitch);
        XDestroyImage(image);
    }
    return true;
}

// Reads width x height pixels from the drawable's top-left corner (clipped to its size; the rest
// of the picture black) as A8R8G8B8 rows with opaque alpha.
bool CaptureDrawable(Display* display, Drawable drawable, int width, int height, BYTE* bits, int pitch) {
    // The drawable's size now, not at connection time: a mode change may have altered the screen.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, drawable, &attributes)) return false;
    const int readWidth = width < attributes.width ? width : attributes.width;
    const int readHeight = height < attributes.height ? height : attributes.height;
    if (readWidth <= 0 || readHeight <= 0) return false;

    XSync(display, False);
    xErrorSeen = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    SharedBand* shared = KeptBand(display, attributes.visual, attributes.depth, readWidth);
    // A segment the server refused (a display on another machine) is no failure of the reading.
    xErrorSeen = false;
    bool read = false;
    if (shared != nullptr && shared->Ready()) {
        read = ReadBands(display, drawable, shared, readWidth, readHeight, bits, pitch);
        // A kept segment the server no longer knows (a new connection) is let go, and the
        // connection tried.
        if (!read) DropKeptBand(false);
        xErrorSeen = false;
    }
    if (!read) read = ReadBands(display, drawable, nullptr, readWidth, readHeight, bits, pitch);
    XSetErrorHandler(previous);
    if (!read) return false;
    // Beyond the drawable the picture is opaque black.
    for (int row = 0; row < height; ++row) {
        BYTE* destination = bits + static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch);
        for (int column = row < readHeight ? readWidth : 0; column < width; ++column) {
            const std::uint32_t black = 0xFF000000u;
            std::memcpy(destination + column * 4, &black, 4);
        }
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
