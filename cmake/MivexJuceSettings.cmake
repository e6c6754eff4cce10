# JUCE as the whole tree uses it: one set of module settings, and the modules compiled once into
# two static libraries that every target links instead of compiling JUCE of its own.
#
#   mivex_juce_audio   juce_core, juce_audio_basics, juce_audio_formats, juce_dsp: all the engine
#                      may use (no processor, no GUI)
#   mivex_juce         the rest (events, graphics, GUI, OpenGL, processors, devices, audio utils),
#                      with mivex_juce_audio
#
# Linking either gives JUCE's headers as system includes (their warnings are JUCE's, not ours) and
# the definitions below. JUCE's own sources compile with their warnings silenced.

# Compile definitions that every JUCE translation unit of the project shares.
set(MIVEX_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=0)

set(MIVEX_JUCE_AUDIO_MODULES juce_core juce_audio_basics juce_audio_formats juce_dsp)
set(MIVEX_JUCE_GUI_MODULES
    juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_processors juce_audio_devices juce_audio_utils juce_opengl)
set(MIVEX_JUCE_MODULES ${MIVEX_JUCE_AUDIO_MODULES} ${MIVEX_JUCE_GUI_MODULES})

# mivex_juce_config: what a translation unit including JUCE's headers needs to agree with the
# compiled modules (every module counts as available everywhere, so all see the same headers).
add_library(mivex_juce_config INTERFACE)
get_target_property(mivex_juce_module_path juce_core INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(mivex_juce_config SYSTEM INTERFACE ${mivex_juce_module_path})
set(mivex_juce_module_definitions)
foreach(module IN LISTS MIVEX_JUCE_MODULES)
    get_target_property(definitions ${module} INTERFACE_COMPILE_DEFINITIONS)
    list(APPEND mivex_juce_module_definitions ${definitions})
endforeach()
list(REMOVE_DUPLICATES mivex_juce_module_definitions)
target_compile_definitions(mivex_juce_config INTERFACE ${MIVEX_JUCE_DEFINITIONS} ${mivex_juce_module_definitions})
target_compile_features(mivex_juce_config INTERFACE cxx_std_17)
# Debian's JUCE ships without the bundled codecs and image libraries: the system ones.
target_link_libraries(mivex_juce_config INTERFACE PkgConfig::MIVEX_SYSTEM_LIBS)

# mivex_add_juce_library(<target> MODULES <module>... [LINKS <library>...])
# A static library of the given JUCE modules' sources. The modules' own link dependencies join
# it; the modules they depend on do not (they are another JUCE library's, named in LINKS).
function(mivex_add_juce_library target)
    cmake_parse_arguments(arg "" "" "MODULES;LINKS" ${ARGN})
    add_library(${target} STATIC)
    foreach(module IN LISTS arg_MODULES)
        get_target_property(sources ${module} INTERFACE_SOURCES)
        target_sources(${target} PRIVATE ${sources})
        get_target_property(libraries ${module} INTERFACE_LINK_LIBRARIES)
        foreach(library IN LISTS libraries)
            if(library AND NOT library IN_LIST MIVEX_JUCE_MODULES)
                target_link_libraries(${target} PRIVATE ${library})
            endif()
        endforeach()
    endforeach()
    target_link_libraries(${target}
        PUBLIC mivex_juce_config ${arg_LINKS}
        PRIVATE juce::juce_recommended_config_flags)
    # JUCE's own sources: their warnings are JUCE's business.
    target_compile_options(${target} PRIVATE -w)
    mivex_hide_symbols(${target})
endfunction()

# Silences the warnings of JUCE sources that join a target of ours (the VST2 wrapper).
function(mivex_silence_juce_sources)
    set_source_files_properties(${ARGN} DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" PROPERTIES COMPILE_OPTIONS -w)
endfunction()
