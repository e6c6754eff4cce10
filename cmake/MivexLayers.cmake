# The product's layers, each a static library that links only the layers under it:
#
#   mivex_engine  <-  mivex_vantle  <-  mivex_toolkit, mivex_news  <-  mivex_core  <-  mivex_editor
#
# and the deliverables (formats/) on the editor. The engine links only JUCE's audio modules
# (mivex_juce_audio). Every layer has a link check, <layer>_link_check: a shared object holding
# the whole layer and linking nothing but what the layer declares, with no symbol left undefined.
# Code that reaches into a layer above it (or the engine into JUCE's processor) fails the build
# there. Sanitizer builds leave the checks out (the sanitizer runtime lives in the program).

option(MIVEX_WARNINGS_AS_ERRORS "A warning in the project's own code fails the build" ON)

# The warnings of the product, the deliverables and the tools: JUCE's recommended set. The tests
# and benchmarks (mivex_test_warnings) keep to -Wall -Wextra: their assertion macros and case
# tables are not held to the product's conversion and shadowing rules.
add_library(mivex_warnings INTERFACE)
target_link_libraries(mivex_warnings INTERFACE juce::juce_recommended_warning_flags)
add_library(mivex_test_warnings INTERFACE)
target_compile_options(mivex_test_warnings INTERFACE -Wall -Wextra)
if(MIVEX_WARNINGS_AS_ERRORS)
    target_compile_options(mivex_warnings INTERFACE -Werror)
    target_compile_options(mivex_test_warnings INTERFACE -Werror)
endif()

# mivex_hide_symbols(<target>...): a library or module of ours exports only what it marks for
# export (a plug-in's entry point), so that a host's own copy of JUCE never meets ours.
function(mivex_hide_symbols)
    set_target_properties(${ARGN} PROPERTIES
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# mivex_collect_sources(<out_var> <folder>...): the sources of the given project folders,
# recursively.
function(mivex_collect_sources out_var)
    set(collected)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${CMAKE_SOURCE_DIR}/${dir}/*.cpp"
            "${CMAKE_SOURCE_DIR}/${dir}/*.h")
        list(APPEND collected ${found})
    endforeach()
    set(${out_var} ${collected} PARENT_SCOPE)
endfunction()

set(mivex_link_check_source "${CMAKE_BINARY_DIR}/mivex_link_check.cpp")
file(CONFIGURE OUTPUT "${mivex_link_check_source}"
    CONTENT "// A layer's link check has no code of its own: it links the whole layer.\n")

# mivex_add_layer(<target> SOURCES <file>... [PUBLIC <library>...] [PRIVATE <library>...])
function(mivex_add_layer target)
    cmake_parse_arguments(arg "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    add_library(${target} STATIC ${arg_SOURCES})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target}
        PUBLIC ${arg_PUBLIC}
        PRIVATE ${arg_PRIVATE} mivex_warnings juce::juce_recommended_config_flags)
    mivex_hide_symbols(${target})

    if(MIVEX_SANITIZER STREQUAL "")
        add_library(${target}_link_check SHARED "${mivex_link_check_source}")
        target_link_libraries(${target}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
        target_link_options(${target}_link_check PRIVATE "LINKER:--no-undefined")
        set_target_properties(${target}_link_check PROPERTIES
            LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/link-checks")
    endif()
endfunction()
