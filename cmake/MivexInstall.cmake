# `cmake --install build` puts the deliverables where Linux hosts look for plug-ins, and the
# demo banks into the plug-in's samples folder when that folder holds no bank yet.
#
#   cmake --install build                   user install: ~/.clap/MIVEX.clap, ~/.vst/MIVEX.so
#   cmake --install build --prefix /usr     system install: /usr/lib/clap, /usr/lib/vst
#   cmake --install build --prefix DIR      DIR/lib/clap, DIR/lib/vst (DIR your home: DIR/.clap, DIR/.vst)
#
# The folders are chosen when installing (cmake/MivexInstallPlugins.cmake): a user install goes
# to the home of whoever installs (HOME then), not of whoever configured, and --prefix decides
# even after configuring. MIVEX_INSTALL_DEMO_BANKS=OFF, or a DESTDIR (packaging), leaves the
# samples folder alone.

# The default prefix is "$HOME", the installing user's home, read when installing (not "~",
# which CMake expands when configuring). A build folder whose prefix an earlier rule set to the
# configuring user's home becomes "$HOME" too.
set(mivex_user_prefix "$HOME")
if(NOT MIVEX_INSTALL_PREFIX_USER
   AND (CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/local"
        OR (MIVEX_INSTALL_PREFIX_DEFAULTED AND DEFINED ENV{HOME} AND CMAKE_INSTALL_PREFIX STREQUAL "$ENV{HOME}")))
    set(CMAKE_INSTALL_PREFIX "${mivex_user_prefix}" CACHE PATH
        "Install prefix: $HOME (the installing user's home, read when installing) for a user install, or a folder such as /usr" FORCE)
endif()
set(MIVEX_INSTALL_PREFIX_USER ON CACHE INTERNAL "")
unset(MIVEX_INSTALL_PREFIX_DEFAULTED CACHE)

option(MIVEX_INSTALL_DEMO_BANKS "Install the demo banks into an empty samples folder" ON)

set(mivex_install_banks_tool "")
if(MIVEX_INSTALL_DEMO_BANKS AND TARGET mivex-demo-banks)
    set(mivex_install_banks_tool "$<TARGET_FILE:mivex-demo-banks>")
endif()

# What the install script needs from the build; it runs in the same install step.
install(CODE "
    set(mivex_user_prefix \"${mivex_user_prefix}\")
    set(mivex_clap_file \"$<TARGET_FILE:mivex_clap>\")
    set(mivex_vst_file \"$<TARGET_FILE:mivex_plugin_VST>\")
    set(mivex_banks_tool \"${mivex_install_banks_tool}\")
")
install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/MivexInstallPlugins.cmake")
