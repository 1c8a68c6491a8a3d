# AUTOMOC is on for every target (CMakeLists.txt), but most targets have nothing for moc: for them it
# only costs a scan and an empty unit to compile. wx_trim_automoc turns it off on each target none of
# whose sources, nor the headers moc would look at beside them (name.h, name_p.h), declares a
# meta-object or includes moc output.

set(WX_MOC_INPUT_PATTERN "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#include +[\"<](moc_[^\">]*|[^\">]*\\.moc)[\">]")

# Whether `target` has a file for moc.
function(wx_needs_moc target out_var)
    wx_source_paths(${target} paths)
    set(files "")
    foreach(path IN LISTS paths)
        if(path MATCHES "^\\$<" OR NOT EXISTS ${path})
            # A generator expression or a file written during the build: not known here, so leave
            # moc on.
            set(${out_var} TRUE PARENT_SCOPE)
            return()
        endif()
        list(APPEND files ${path})
        cmake_path(REMOVE_EXTENSION path LAST_ONLY OUTPUT_VARIABLE stem)
        foreach(suffix .h .hpp .hxx .hh _p.h)
            list(APPEND files ${stem}${suffix})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES files)
    foreach(file IN LISTS files)
        if(EXISTS ${file} AND NOT IS_DIRECTORY ${file})
            file(STRINGS ${file} hits REGEX "${WX_MOC_INPUT_PATTERN}" LIMIT_COUNT 1)
            if(hits)
                set(${out_var} TRUE PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
    set(${out_var} FALSE PARENT_SCOPE)
endfunction()

function(wx_trim_automoc targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(automoc ${target} AUTOMOC)
        if(NOT automoc)
            continue()
        endif()
        wx_needs_moc(${target} needed)
        if(NOT needed)
            set_property(TARGET ${target} PROPERTY AUTOMOC OFF)
        endif()
    endforeach()
endfunction()
