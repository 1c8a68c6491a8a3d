# Helpers shared by every folder's CMakeLists.

# Precompiled Qt headers, built once by wx_pch_host and reused by every target that links Qt Core.
# One copy instead of one per target: with debug information each copy is well over 100 MB.
add_library(wx_pch_host STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_host.cpp)
target_link_libraries(wx_pch_host PRIVATE Qt6::Core)
set_target_properties(wx_pch_host PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_precompile_headers(wx_pch_host PRIVATE
    <QtCore/QString> <QtCore/QList> <QtCore/QVariant> <QtCore/QByteArray> <QtCore/QDateTime>
    <QtCore/QHash> <QtCore/QObject> <vector> <optional> <memory> <functional>)

function(wx_use_pch target)
    target_precompile_headers(${target} REUSE_FROM wx_pch_host)
endfunction()

# wx_add_test(NAME name SOURCES ... LIBS ... [BACKENDS])
# One test executable, one CTest entry. With BACKENDS it runs twice: once with an SQLite account set
# (name.sqlite) and once against PostgreSQL (name.postgres, given WX_TEST_POSTGRES, a connection
# string to a server where the test may create databases; the test skips itself without it).
function(wx_add_test)
    cmake_parse_arguments(T "BACKENDS" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    wx_use_pch(${T_NAME})
    set(env "QT_QPA_PLATFORM=offscreen;WX_SOURCE_DIR=${PROJECT_SOURCE_DIR};WX_BINARY_DIR=${PROJECT_BINARY_DIR}")
    if(T_BACKENDS)
        add_test(NAME ${T_NAME}.sqlite COMMAND ${T_NAME})
        set_tests_properties(${T_NAME}.sqlite PROPERTIES ENVIRONMENT "${env};WX_TEST_BACKEND=sqlite" TIMEOUT 600)
        add_test(NAME ${T_NAME}.postgres COMMAND ${T_NAME})
        set_tests_properties(${T_NAME}.postgres PROPERTIES ENVIRONMENT "${env};WX_TEST_BACKEND=postgres" TIMEOUT 600)
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
        set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    endif()
endfunction()
