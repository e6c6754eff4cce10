/*
 * Owns one X11 connection and one top-level window that can serve as an editor's parent, and reads
 * back what the window shows. The constructor opens the display and maps the window; the methods
 * that talk to the server use that connection, so it must have been opened. capture() turns the
 * window into packed RGB values, and pixel() and savePng() build on it, each taking a new image
 * from the server.
 */
#include "HostWindow.h"

#include "BareXServer.h"

#include <X11/Xutil.h>
#include <png.h>

#include <atomic>
#include <cstdio>
#include <vector>

namespace mivex::windowhost
{
HostWindow::HostWindow (bool fatalXErrors)
{
    // Installed before the connection is opened, so that errors are counted from the first request
    // on. Xlib keeps one handler per process, so the choice also covers other connections.
    if (! fatalXErrors)
        BareXServer::installNonFatalErrorHandler();

    display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;

    BareXServer::createWindowManagerAtoms (display);

    const int screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, 1030, 610, 0,
                                  BlackPixel (display, screen), BlackPixel (display, screen));
    XSelectInput (display, window, StructureNotifyMask | ExposureMask);
    XStoreName (display, window, "mivex-window-host");
    XMapRaised (display, window);
    // Waits until the server has handled the requests above, so the window exists there before
    // another connection uses its id.
    XSync (display, False);
}

HostWindow::~HostWindow()
{
    if (display != nullptr)
    {
        if (window != 0)
            XDestroyWindow (display, window);
        XCloseDisplay (display);
    }
}

int HostWindow::errorCount()
{
    return BareXServer::errorCount();
}

void HostWindow::resize (int width, int height)
{
    XResizeWindow (display, window, (unsigned) width, (unsigned) height);
    XSync (display, False);
}

void HostWindow::size (int& width, int& height) const
{
    Window root;
    int x, y;
    unsigned w = 0, h = 0, border, depth;
    XGetGeometry (display, window, &root, &x, &y, &w, &h, &border, &depth);
    width = (int) w;
    height = (int) h;
}

namespace
{
    int countChildren (Display* display, Window window)
    {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        // -1 tells a failed query apart from a window without children, which gives 0 and a null
        // list.
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return -1;
        if (children != nullptr)
            XFree (children);
        return (int) count;
    }
}

int HostWindow::childCount() const
{
    return countChildren (display, window);
}

int HostWindow::topLevelCount() const
{
    return countChildren (display, DefaultRootWindow (display));
}

void HostWindow::processEvents()
{
    // XNextEvent() blocks on an empty queue, so it is called only while an event is pending. The
    // events are dropped; reading them just keeps the queue from growing.
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);
    }
}

std::optional<HostWindow::Capture> HostWindow::capture() const
{
    Capture captured;
    size (captured.width, captured.height);
    // With the non-fatal handler installed, a request the server refuses ends up as a null image
    // here.
    XImage* image = XGetImage (display, window, 0, 0, (unsigned) captured.width, (unsigned) captured.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return std::nullopt;

    captured.pixels.resize ((size_t) captured.width * (size_t) captured.height);
    for (int y = 0; y < captured.height; ++y)
        for (int x = 0; x < captured.width; ++x)
        {
            const unsigned long p = XGetPixel (image, x, y);
            const auto channel = [p] (unsigned long mask)
            {
                // A zero mask has no set bit, so the search for the lowest one would not end.
                if (mask == 0) return 0u;
                int shift = 0;
                while (((mask >> shift) & 1u) == 0) ++shift;
                // This is the channel's largest value, used to scale to 0..255. For mask 0xF800
                // the shift is 11 and bits is 31, so a raw 16 becomes 16 * 255 / 31 = 131, and 31
                // becomes 255.
                const unsigned long bits = mask >> shift;
                return (unsigned) (((p & mask) >> shift) * 255u / bits);
            };
            captured.pixels[(size_t) y * (size_t) captured.width + (size_t) x] =
                (channel (image->red_mask) << 16) | (channel (image->green_mask) << 8) | channel (image->blue_mask);
        }

    XDestroyImage (image);
    return captured;
}

bool HostWindow::pixel (int x, int y, std::uint32_t& rgb) const
{
    const auto captured = capture();
    if (! captured.has_value() || x < 0 || y < 0 || x >= captured->width || y >= captured->height)
        return false;

    rgb = captured->at (x, y);
    return true;
}

namespace
{
    /** Writes 8-bit RGB rows through libpng; false when libpng reports an error. libpng's error
        jump returns into this frame, so nothing here has a destructor to skip. */
    bool writeRgbPng (png_structp png, png_infop info, std::FILE* out, const png_byte* rgb, int width, int height)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_init_io (png, out);
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, PNG_COLOR_TYPE_RGB,
                      PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info (png, info);
        for (int y = 0; y < height; ++y)
            png_write_row (png, rgb + (size_t) y * (size_t) width * 3);
        png_write_end (png, nullptr);
        return true;
    }
}

bool HostWindow::savePng (const std::string& file) const
{
    const auto captured = capture();
    if (! captured.has_value())
        return false;

    std::vector<png_byte> rgb;
    rgb.reserve (captured->pixels.size() * 3);
    // Each cast keeps the low 8 bits, so 0x123456 gives the bytes 0x12, 0x34 and 0x56.
    for (const auto p : captured->pixels)
        rgb.insert (rgb.end(), { (png_byte) (p >> 16), (png_byte) (p >> 8), (png_byte) p });

    FILE* out = std::fopen (file.c_str(), "wb");
    // Each step runs only if the one before gave a pointer, so a failure leaves written false and
    // the cleanup releases just what was made.
    png_structp png = out != nullptr ? png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
    png_infop info = png != nullptr ? png_create_info_struct (png) : nullptr;
    const bool written = info != nullptr && writeRgbPng (png, info, out, rgb.data(), captured->width, captured->height);

    if (png != nullptr)
        png_destroy_write_struct (&png, info != nullptr ? &info : nullptr);
    if (out != nullptr)
        std::fclose (out);
    return written;
}

} // namespace mivex::windowhost
