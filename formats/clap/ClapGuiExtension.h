#pragma once

#include "formats/clap/ClapGuiInterface.h"

namespace mivex::clap
{
/** The function tables that the plug-in's get_extension hands out for "clap.gui" and
    "clap.posix-fd-support". */
const clap_plugin_gui_t* guiExtensionTable() noexcept;
const clap_plugin_posix_fd_support_t* posixFdExtensionTable() noexcept;
} // namespace mivex::clap
