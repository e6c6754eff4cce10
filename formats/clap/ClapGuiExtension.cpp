// The C tables of the gui and posix-fd-support extensions. Each entry point finds the adapter
// behind the plug-in pointer and forwards to its editor host.

#include "formats/clap/ClapGuiExtension.h"

#include "formats/clap/ClapAdapter.h"
#include "formats/clap/ClapGui.h"

namespace
{
using mivex::clap::ClapAdapter;
using mivex::clap::ClapGui;

// A null result stands for both a null plug-in pointer and an adapter that has no editor host, so
// the entry points turn either case into false or no action.
ClapGui* gui (const clap_plugin_t* plugin)
{
    return plugin != nullptr ? ClapAdapter::of (plugin).editorHost() : nullptr;
}

bool CLAP_ABI guiIsApiSupported (const clap_plugin_t* plugin, const char* api, bool isFloating)
{
    auto* g = gui (plugin);
    return g != nullptr && g->isApiSupported (api, isFloating);
}

// Unlike the size queries below, this passes the output pointers on unchecked, because
// preferredApi tests both for null before it writes.
bool CLAP_ABI guiGetPreferredApi (const clap_plugin_t* plugin, const char** api, bool* isFloating)
{
    auto* g = gui (plugin);
    return g != nullptr && g->preferredApi (api, isFloating);
}

bool CLAP_ABI guiCreate (const clap_plugin_t* plugin, const char* api, bool isFloating)
{
    auto* g = gui (plugin);
    return g != nullptr && g->create (api, isFloating);
}

// With no return value, a missing editor host is silently ignored. ClapGui::destroy also returns
// early when no editor exists, so a repeated call does nothing.
void CLAP_ABI guiDestroy (const clap_plugin_t* plugin)
{
    if (auto* g = gui (plugin))
        g->destroy();
}

bool CLAP_ABI guiSetScale (const clap_plugin_t* plugin, double scale)
{
    auto* g = gui (plugin);
    return g != nullptr && g->setScale (scale);
}

bool CLAP_ABI guiGetSize (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
{
    auto* g = gui (plugin);
    // The pointers become references here, so both null tests must stand before the call in the &&
    // chain.
    return g != nullptr && width != nullptr && height != nullptr && g->getSize (*width, *height);
}

bool CLAP_ABI guiCanResize (const clap_plugin_t* plugin)
{
    auto* g = gui (plugin);
    return g != nullptr && g->canResize();
}

bool CLAP_ABI guiGetResizeHints (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints)
{
    auto* g = gui (plugin);
    return g != nullptr && hints != nullptr && g->resizeHints (*hints);
}

bool CLAP_ABI guiAdjustSize (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
{
    auto* g = gui (plugin);
    // Both values are in-out: the host's proposal goes in and the editor's constrained size
    // replaces it. Nothing is resized until guiSetSize.
    return g != nullptr && width != nullptr && height != nullptr && g->adjustSize (*width, *height);
}

bool CLAP_ABI guiSetSize (const clap_plugin_t* plugin, uint32_t width, uint32_t height)
{
    auto* g = gui (plugin);
    return g != nullptr && g->setSize (width, height);
}

bool CLAP_ABI guiSetParent (const clap_plugin_t* plugin, const clap_window_t* window)
{
    auto* g = gui (plugin);
    return g != nullptr && window != nullptr && g->setParent (*window);
}

bool CLAP_ABI guiSetTransient (const clap_plugin_t*, const clap_window_t*)
{
    return false; // embedded only
}

// An embedded editor has no title to set, but the table slot still needs a callable function.
void CLAP_ABI guiSuggestTitle (const clap_plugin_t*, const char*) {}

bool CLAP_ABI guiShow (const clap_plugin_t* plugin)
{
    auto* g = gui (plugin);
    return g != nullptr && g->show();
}

bool CLAP_ABI guiHide (const clap_plugin_t* plugin)
{
    auto* g = gui (plugin);
    return g != nullptr && g->hide();
}

// Entries are matched to the clap_plugin_gui fields by position. Some share a signature, such as
// guiGetSize and guiAdjustSize or guiShow and guiHide, so swapping them would still compile and
// call the wrong function.
const clap_plugin_gui_t guiExtension = {
    guiIsApiSupported, guiGetPreferredApi, guiCreate, guiDestroy, guiSetScale, guiGetSize, guiCanResize,
    guiGetResizeHints, guiAdjustSize, guiSetSize, guiSetParent, guiSetTransient, guiSuggestTitle, guiShow, guiHide,
};

// ClapGui::onFd ignores the flags and acts only on descriptors it has registered with the host.
void CLAP_ABI posixFdOnFd (const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags)
{
    if (auto* g = gui (plugin))
        g->onFd (fd, flags);
}

const clap_plugin_posix_fd_support_t posixFdExtension = { posixFdOnFd };

} // namespace

namespace mivex::clap
{
// One constant table serves every instance; the plug-in pointer passed to each function selects
// the instance.
const clap_plugin_gui_t* guiExtensionTable() noexcept { return &guiExtension; }
const clap_plugin_posix_fd_support_t* posixFdExtensionTable() noexcept { return &posixFdExtension; }
} // namespace mivex::clap
