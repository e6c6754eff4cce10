# `cmake --install build` puts the deliverables where Linux hosts look for plug-ins, and the
# demo banks into the plug-in's samples folder when that folder holds no bank yet.
#
#   cmake --install build                   user install: ~/.clap/MIVEX.clap, ~/.vst/MIVEX.so
#   cmake --install build --prefix /usr     system install: /usr/lib/clap, /usr/lib/vst
#   cmake --install build --prefix DIR      DIR/lib/clap, DIR/lib/vst (DIR your home: DIR/.clap, DIR/.vst)
#
# The folders are chosen when installing, so --prefix decides even after configuring.
# MIVEX_INSTALL_DEMO_BANKS=OFF, or a DESTDIR (packaging), leaves the samples folder alone.

# The default prefix becomes your home once, also in a build folder configured before this rule.
if(NOT MIVEX_INSTALL_PREFIX_DEFAULTED AND DEFINED ENV{HOME}
   AND (CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/local"))
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}" CACHE PATH "Install prefix: your home for a user install" FORCE)
endif()
set(MIVEX_INSTALL_PREFIX_DEFAULTED ON CACHE INTERNAL "")

option(MIVEX_INSTALL_DEMO_BANKS "Install the demo banks into an empty samples folder" ON)

set(mivex_install_banks_tool "")
if(MIVEX_INSTALL_DEMO_BANKS AND TARGET mivex-demo-banks)
    set(mivex_install_banks_tool "$<TARGET_FILE:mivex-demo-banks>")
endif()

install(CODE "
    get_filename_component(mivex_prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    set(mivex_home \"\$ENV{HOME}\")
    if(mivex_home)
        get_filename_component(mivex_home \"\${mivex_home}\" ABSOLUTE)
    endif()

    if(mivex_home AND mivex_prefix STREQUAL mivex_home)
        set(mivex_clap_dir \"\${mivex_prefix}/.clap\")
        set(mivex_vst_dir \"\${mivex_prefix}/.vst\")
    else()
        set(mivex_clap_dir \"\${mivex_prefix}/lib/clap\")
        set(mivex_vst_dir \"\${mivex_prefix}/lib/vst\")
    endif()

    file(INSTALL DESTINATION \"\${mivex_clap_dir}\" TYPE MODULE FILES \"$<TARGET_FILE:mivex_clap>\")
    file(INSTALL DESTINATION \"\${mivex_vst_dir}\" TYPE MODULE FILES \"$<TARGET_FILE:mivex_plugin_VST>\")

    set(mivex_banks_tool \"${mivex_install_banks_tool}\")
    if(mivex_banks_tool AND NOT \"\$ENV{DESTDIR}\")
        execute_process(COMMAND \"\${mivex_banks_tool}\" RESULT_VARIABLE mivex_banks_result)
        if(NOT mivex_banks_result EQUAL 0)
            message(WARNING \"The demo banks were not installed (\${mivex_banks_result})\")
        endif()
    endif()
")
