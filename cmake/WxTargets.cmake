# Helpers shared by every folder's CMakeLists.

include(WxPrecompiledHeaders)
include(WxUnity)

# Every target defined in `dir` and below.
function(wx_targets_below dir out_var)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        wx_targets_below(${subdir} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# The sources of `target` as absolute paths; generator expressions are passed on as they are.
function(wx_source_paths target out_var)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(paths "")
    foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<")
            list(APPEND paths ${source})
        else()
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
            list(APPEND paths ${path})
        endif()
    endforeach()
    set(${out_var} ${paths} PARENT_SCOPE)
endfunction()

# Settings that need every target: run once the top folder's CMakeLists is read to its end.
function(wx_finish_targets)
    wx_targets_below(${PROJECT_SOURCE_DIR} targets)
    wx_apply_unity_exceptions("${targets}")
    wx_assign_pch()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL wx_finish_targets)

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
