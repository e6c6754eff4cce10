#include "HostWindow.h"

#include <X11/Xutil.h>
#include <png.h>

#include <atomic>
#include <cstdio>
#include <vector>

namespace mivex::windowhost
{
namespace
{
    std::atomic<int> xErrors { 0 };

    // Xlib's default handler ends the process; a host must survive a plug-in's stray request.
    int countError (Display* display, XErrorEvent* event)
    {
        char text[256] = {};
        XGetErrorText (display, event->error_code, text, sizeof (text));
        std::fprintf (stderr, "X error: %s (request %d.%d)\n", text, event->request_code, event->minor_code);
        ++xErrors;
        return 0;
    }

    // Atoms a window manager would normally have created; toolkits ask for them with
    // only_if_exists and misbehave when they are missing.
    const char* const windowManagerAtoms[] = {
        "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "_NET_SUPPORTED", "_NET_WM_NAME",
        "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_ABOVE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP",
        "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS", "_NET_ACTIVE_WINDOW", "_NET_WM_PID", "_NET_WM_PING",
        "_NET_WM_ICON", "_MOTIF_WM_HINTS", "_NET_WM_USER_TIME", "UTF8_STRING", "CLIPBOARD", "TARGETS",
    };
}

HostWindow::HostWindow()
{
    XSetErrorHandler (countError);

    display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;

    for (const char* name : windowManagerAtoms)
        XInternAtom (display, name, False);

    const int screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, 1030, 610, 0,
                                  BlackPixel (display, screen), BlackPixel (display, screen));
    XSelectInput (display, window, StructureNotifyMask | ExposureMask);
    XStoreName (display, window, "mivex-window-host");
    XMapRaised (display, window);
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
    return xErrors.load();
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

void HostWindow::processEvents()
{
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);
    }
}

bool HostWindow::capture (std::uint32_t*& pixels, int& width, int& height) const
{
    size (width, height);
    XImage* image = XGetImage (display, window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;

    pixels = new std::uint32_t[(size_t) width * (size_t) height];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long p = XGetPixel (image, x, y);
            const auto channel = [p] (unsigned long mask)
            {
                if (mask == 0) return 0u;
                int shift = 0;
                while (((mask >> shift) & 1u) == 0) ++shift;
                const unsigned long bits = mask >> shift;
                return (unsigned) (((p & mask) >> shift) * 255u / bits);
            };
            pixels[(size_t) y * (size_t) width + (size_t) x] =
                (channel (image->red_mask) << 16) | (channel (image->green_mask) << 8) | channel (image->blue_mask);
        }

    XDestroyImage (image);
    return true;
}

bool HostWindow::pixel (int x, int y, std::uint32_t& rgb) const
{
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    if (! capture (pixels, width, height))
        return false;

    const bool inside = x >= 0 && y >= 0 && x < width && y < height;
    if (inside)
        rgb = pixels[(size_t) y * (size_t) width + (size_t) x];
    delete[] pixels;
    return inside;
}

bool HostWindow::savePng (const std::string& file) const
{
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    if (! capture (pixels, width, height))
        return false;

    FILE* out = std::fopen (file.c_str(), "wb");
    png_structp png = out != nullptr ? png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
    png_infop info = png != nullptr ? png_create_info_struct (png) : nullptr;
    bool written = false;

    if (info != nullptr && setjmp (png_jmpbuf (png)) == 0)
    {
        png_init_io (png, out);
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, PNG_COLOR_TYPE_RGB,
                      PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info (png, info);

        std::vector<png_byte> row ((size_t) width * 3);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto p = pixels[(size_t) y * (size_t) width + (size_t) x];
                row[(size_t) x * 3] = (png_byte) (p >> 16);
                row[(size_t) x * 3 + 1] = (png_byte) (p >> 8);
                row[(size_t) x * 3 + 2] = (png_byte) p;
            }
            png_write_row (png, row.data());
        }

        png_write_end (png, nullptr);
        written = true;
    }

    if (png != nullptr)
        png_destroy_write_struct (&png, info != nullptr ? &info : nullptr);
    if (out != nullptr)
        std::fclose (out);
    delete[] pixels;
    return written;
}

} // namespace mivex::windowhost
