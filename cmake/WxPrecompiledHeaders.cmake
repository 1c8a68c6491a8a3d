# Precompiled headers, shared between targets.
#
# wx_use_pch(target) only records the target. Once every folder is read, wx_assign_pch gives each
# recorded target the header of the Qt modules and test libraries it links (directly or through
# other targets), built once by a host target per such set and reused by every target with the same
# set: a target that links no widgets gets no widget headers. With debug information each header is
# well over 100 MB, hence not one per target.
#
# QtTest stays out: Qt6::Test defines QT_TESTCASE_BUILDDIR as the folder of each target, and the
# compiler refuses a header built with another value.

function(wx_use_pch target)
    set_property(GLOBAL APPEND PROPERTY WX_PCH_TARGETS ${target})
endfunction()

# Headers by what a target links. Core goes into every header.
set(WX_PCH_HEADERS_Core
    <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QVariant> <QtCore/QByteArray>
    <QtCore/QDateTime> <QtCore/QHash> <QtCore/QObject> <QtCore/QFile> <QtCore/QDir>
    <vector> <optional> <memory> <functional>)
set(WX_PCH_HEADERS_Widgets
    <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QPushButton> <QtWidgets/QLabel>
    <QtWidgets/QLineEdit> <QtWidgets/QComboBox> <QtWidgets/QCheckBox> <QtWidgets/QDateEdit>
    <QtWidgets/QBoxLayout> <QtWidgets/QGridLayout> <QtWidgets/QMenu> <QtWidgets/QGroupBox>
    <QtWidgets/QTabWidget> <QtWidgets/QToolButton> <QtWidgets/QTreeWidget> <QtGui/QKeyEvent>)
set(WX_PCH_HEADERS_gtest <gtest/gtest.h> <thread> <atomic>)

# What decides a target's header: Qt Widgets and GoogleTest. Other modules are left out of the
# headers, so that fewer hosts are built.
set(WX_PCH_FEATURES Widgets gtest)

# The targets that `target` links, directly and through other targets, ALIAS names resolved.
function(wx_link_closure target out_var)
    set(seen "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue item)
        if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
            set(item ${CMAKE_MATCH_1})
        endif()
        if(NOT TARGET ${item})
            continue()
        endif()
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            set(item ${aliased})
        endif()
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(type ${item} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${item} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        list(APPEND queue ${links})
    endwhile()
    set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

# The features of WX_PCH_FEATURES that `target` links, as a list.
function(wx_pch_features target out_var)
    wx_link_closure(${target} closure)
    set(features "")
    foreach(feature IN LISTS WX_PCH_FEATURES)
        if(feature STREQUAL "gtest")
            set(names GTest::gtest GTest::GTest)
        else()
            set(names Qt6::${feature})
        endif()
        foreach(name IN LISTS names)
            if(TARGET ${name})
                get_target_property(aliased ${name} ALIASED_TARGET)
                if(aliased)
                    set(name ${aliased})
                endif()
                if(name IN_LIST closure)
                    list(APPEND features ${feature})
                    break()
                endif()
            endif()
        endforeach()
    endforeach()
    set(${out_var} ${features} PARENT_SCOPE)
endfunction()

# The tests' own code (the targets under tests/) is compiled without optimisation: it is a third of
# the build and compiles in half the time so, while the code under test keeps the optimised
# libraries it is linked from and the tests' own part of their run time stays small. Their headers
# get hosts of their own built the same way, since GCC refuses a header made at another level.
set(WX_TEST_CODE_OPTIONS -O0)

# Whether `target` is the tests' own code.
function(wx_is_test_code target out_var)
    get_target_property(dir ${target} SOURCE_DIR)
    string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/tests/" at)
    if(at EQUAL 0)
        set(${out_var} TRUE PARENT_SCOPE)
    else()
        set(${out_var} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The host target that carries the header for a set of features, made on first use; `test_code`
# makes it with the tests' options.
function(wx_pch_host features test_code out_var)
    set(host wx_pch_host)
    set(libs Qt6::Core)
    set(headers ${WX_PCH_HEADERS_Core})
    foreach(feature IN LISTS features)
        string(TOLOWER ${feature} suffix)
        string(APPEND host _${suffix})
        if(feature STREQUAL "gtest")
            list(APPEND libs GTest::gtest)
        else()
            list(APPEND libs Qt6::${feature})
        endif()
        list(APPEND headers ${WX_PCH_HEADERS_${feature}})
    endforeach()
    if(test_code)
        string(APPEND host _tests)
    endif()
    if(NOT TARGET ${host})
        add_library(${host} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_host.cpp)
        target_link_libraries(${host} PRIVATE ${libs})
        set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF UNITY_BUILD OFF)
        target_precompile_headers(${host} PRIVATE ${headers})
        if(test_code)
            target_compile_options(${host} PRIVATE ${WX_TEST_CODE_OPTIONS})
        endif()
    endif()
    set(${out_var} ${host} PARENT_SCOPE)
endfunction()

function(wx_assign_pch)
    get_property(targets GLOBAL PROPERTY WX_PCH_TARGETS)
    list(REMOVE_DUPLICATES targets)
    foreach(target IN LISTS targets)
        wx_pch_features(${target} features)
        wx_is_test_code(${target} test_code)
        wx_pch_host("${features}" ${test_code} host)
        target_precompile_headers(${target} REUSE_FROM ${host})
        if(test_code)
            target_compile_options(${target} PRIVATE ${WX_TEST_CODE_OPTIONS})
        endif()
    endforeach()
endfunction()
