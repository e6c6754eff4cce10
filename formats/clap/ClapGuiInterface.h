#pragma once

/*  Our own declarations of the CLAP 1.1 gui and posix-fd-support extensions, beside the core
    interface of ClapInterface.h and written the same way: the C layout that hosts exchange and
    the interface's own identifiers, so the official headers can replace this file as it is. */

#include "formats/clap/ClapInterface.h"

extern "C" {

//==============================================================================
// Extension: gui

#define CLAP_EXT_GUI "clap.gui"

#define CLAP_WINDOW_API_WIN32 "win32"
#define CLAP_WINDOW_API_COCOA "cocoa"
#define CLAP_WINDOW_API_X11 "x11"
#define CLAP_WINDOW_API_WAYLAND "wayland"

typedef void* clap_hwnd;
typedef void* clap_nsview;
typedef unsigned long clap_xwnd;

/** A window of the host: an X11 window id, an HWND or an NSView, by api. */
typedef struct clap_window
{
    const char* api;
    union
    {
        clap_nsview cocoa;
        clap_xwnd x11;
        clap_hwnd win32;
        void* ptr;
    };
} clap_window_t;

typedef struct clap_gui_resize_hints
{
    bool can_resize_horizontally;
    bool can_resize_vertically;

    // Only meaningful when both directions can be resized.
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
} clap_gui_resize_hints_t;

/** Main thread only. Sizes are in physical pixels on X11. */
typedef struct clap_plugin_gui
{
    bool (CLAP_ABI* is_api_supported) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    bool (CLAP_ABI* get_preferred_api) (const clap_plugin_t* plugin, const char** api, bool* is_floating);
    bool (CLAP_ABI* create) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    void (CLAP_ABI* destroy) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* set_scale) (const clap_plugin_t* plugin, double scale);
    bool (CLAP_ABI* get_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (CLAP_ABI* can_resize) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* get_resize_hints) (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
    bool (CLAP_ABI* adjust_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (CLAP_ABI* set_size) (const clap_plugin_t* plugin, uint32_t width, uint32_t height);
    bool (CLAP_ABI* set_parent) (const clap_plugin_t* plugin, const clap_window_t* window);
    bool (CLAP_ABI* set_transient) (const clap_plugin_t* plugin, const clap_window_t* window);
    void (CLAP_ABI* suggest_title) (const clap_plugin_t* plugin, const char* title);
    bool (CLAP_ABI* show) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* hide) (const clap_plugin_t* plugin);
} clap_plugin_gui_t;

typedef struct clap_host_gui
{
    void (CLAP_ABI* resize_hints_changed) (const clap_host_t* host);
    bool (CLAP_ABI* request_resize) (const clap_host_t* host, uint32_t width, uint32_t height);
    bool (CLAP_ABI* request_show) (const clap_host_t* host);
    bool (CLAP_ABI* request_hide) (const clap_host_t* host);
    void (CLAP_ABI* closed) (const clap_host_t* host, bool was_destroyed);
} clap_host_gui_t;

//==============================================================================
// Extension: posix-fd-support

#define CLAP_EXT_POSIX_FD_SUPPORT "clap.posix-fd-support"

enum
{
    CLAP_POSIX_FD_READ = 1 << 0,
    CLAP_POSIX_FD_WRITE = 1 << 1,
    CLAP_POSIX_FD_ERROR = 1 << 2,
};
typedef uint32_t clap_posix_fd_flags_t;

typedef struct clap_plugin_posix_fd_support
{
    void (CLAP_ABI* on_fd) (const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
} clap_plugin_posix_fd_support_t;

typedef struct clap_host_posix_fd_support
{
    bool (CLAP_ABI* register_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
    bool (CLAP_ABI* modify_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
    bool (CLAP_ABI* unregister_fd) (const clap_host_t* host, int fd);
} clap_host_posix_fd_support_t;

} // extern "C"

#if UINTPTR_MAX == 0xffffffffffffffffu
static_assert (sizeof (clap_window_t) == 16 && offsetof (clap_window_t, x11) == 8, "clap_window layout");
static_assert (sizeof (clap_gui_resize_hints_t) == 12 && offsetof (clap_gui_resize_hints_t, aspect_ratio_width) == 4,
               "clap_gui_resize_hints layout");
static_assert (sizeof (clap_plugin_gui_t) == 15 * sizeof (void*), "clap_plugin_gui layout");
static_assert (sizeof (clap_host_gui_t) == 5 * sizeof (void*), "clap_host_gui layout");
#endif
