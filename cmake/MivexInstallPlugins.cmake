# Runs when installing (`cmake --install`, from the install rules of cmake/MivexInstall.cmake,
# which set mivex_user_prefix, mivex_clap_file, mivex_vst_file and mivex_banks_tool): chooses the
# plug-in folders from the prefix and the installing user's HOME, copies both deliverables, and
# installs the demo banks.

if(CMAKE_INSTALL_PREFIX STREQUAL mivex_user_prefix)
    # A user install: the home of whoever installs now.
    if("$ENV{HOME}" STREQUAL "")
        message(FATAL_ERROR "A user install puts the plug-ins into ~/.clap and ~/.vst, but HOME is not set; "
                            "give --prefix for a system install (for example --prefix /usr)")
    endif()
    get_filename_component(mivex_home "$ENV{HOME}" ABSOLUTE)
    set(mivex_prefix "${mivex_home}")
else()
    get_filename_component(mivex_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    set(mivex_home "")
    if(NOT "$ENV{HOME}" STREQUAL "")
        get_filename_component(mivex_home "$ENV{HOME}" ABSOLUTE)
    endif()
endif()

if(mivex_home AND mivex_prefix STREQUAL mivex_home)
    set(mivex_clap_dir "${mivex_prefix}/.clap")
    set(mivex_vst_dir "${mivex_prefix}/.vst")
else()
    set(mivex_clap_dir "${mivex_prefix}/lib/clap")
    set(mivex_vst_dir "${mivex_prefix}/lib/vst")
endif()

# file(INSTALL) puts a DESTDIR in front of these folders itself.
file(INSTALL DESTINATION "${mivex_clap_dir}" TYPE MODULE FILES "${mivex_clap_file}")
file(INSTALL DESTINATION "${mivex_vst_dir}" TYPE MODULE FILES "${mivex_vst_file}")

if(mivex_banks_tool AND "$ENV{DESTDIR}" STREQUAL "")
    execute_process(COMMAND "${mivex_banks_tool}" RESULT_VARIABLE mivex_banks_result)
    if(NOT mivex_banks_result EQUAL 0)
        message(WARNING "The demo banks were not installed (${mivex_banks_result})")
    endif()
endif()
