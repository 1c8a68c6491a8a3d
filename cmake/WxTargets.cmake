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

# wx_add_test(NAME name SOURCES ... LIBS ... [BACKENDS] [SHARDS n])
# One test executable, one CTest entry. With BACKENDS it runs twice: once with an SQLite account set
# (name.sqlite) and once against PostgreSQL (name.postgres, given WX_TEST_POSTGRES, a connection
# string to a server where the test may create databases; the test skips itself without it).
# SHARDS splits each run into n entries (name.postgres.1 … name.postgres.n) through GoogleTest's
# sharding, so that a long program shares the cores and stays well within the time-out.
function(wx_add_test)
    cmake_parse_arguments(T "BACKENDS" "NAME;SHARDS" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    wx_use_pch(${T_NAME})
    set(env "QT_QPA_PLATFORM=offscreen;WX_SOURCE_DIR=${PROJECT_SOURCE_DIR};WX_BINARY_DIR=${PROJECT_BINARY_DIR}")
    if(T_BACKENDS)
        set(runs sqlite postgres)
    else()
        set(runs plain)
    endif()
    foreach(run IN LISTS runs)
        if(run STREQUAL "plain")
            set(name ${T_NAME})
            set(run_env "${env}")
        else()
            set(name ${T_NAME}.${run})
            set(run_env "${env};WX_TEST_BACKEND=${run}")
        endif()
        if(T_SHARDS)
            foreach(shard RANGE 1 ${T_SHARDS})
                math(EXPR index "${shard} - 1")
                add_test(NAME ${name}.${shard} COMMAND ${T_NAME})
                set_tests_properties(${name}.${shard} PROPERTIES TIMEOUT 600 ENVIRONMENT
                    "${run_env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
            endforeach()
        else()
            add_test(NAME ${name} COMMAND ${T_NAME})
            set_tests_properties(${name} PROPERTIES ENVIRONMENT "${run_env}" TIMEOUT 600)
        endif()
    endforeach()
endfunction()
