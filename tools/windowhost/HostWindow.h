#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mivex::windowhost
{

/** The host's own top-level X11 window that a plug-in editor is embedded in. Works on a bare
    X server without a window manager: the atoms that toolkits look up are created up front, and
    X errors are counted and reported instead of ending the process, unless fatalXErrors asks
    for a host with no error handler of its own (Xlib's default ends it at the first error). */
class HostWindow
{
public:
    explicit HostWindow (bool fatalXErrors = false);
    ~HostWindow();

    bool isValid() const { return display != nullptr && window != 0; }

    Display* getDisplay() const { return display; }
    Window getWindow() const { return window; }

    void resize (int width, int height);
    void size (int& width, int& height) const;

    /** The number of X windows directly inside the host's window. */
    int childCount() const;

    /** The number of top-level X windows on the screen, every client's. */
    int topLevelCount() const;

    /** Handles the host window's own pending events; never blocks. */
    void processEvents();

    /** The window's pixels as 0xRRGGBB, row by row. */
    struct Capture
    {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;

        std::uint32_t at (int x, int y) const { return pixels[(size_t) y * (size_t) width + (size_t) x]; }
    };

    /** The window's pixels as they are now, read from the server. */
    std::optional<Capture> capture() const;

    bool savePng (const std::string& file) const;
    bool pixel (int x, int y, std::uint32_t& rgb) const;

    static int errorCount();

private:
    Display* display = nullptr;
    Window window = 0;
};

} // namespace mivex::windowhost
