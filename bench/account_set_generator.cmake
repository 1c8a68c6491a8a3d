# The generator of large account sets (account_set_generator.h) and its check on the smallest size.
add_library(wx_bench_account_sets STATIC ${CMAKE_CURRENT_LIST_DIR}/account_set_generator.cpp)
target_include_directories(wx_bench_account_sets PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_bench_account_sets PUBLIC wx_server)
wx_use_pch(wx_bench_account_sets)
if(TARGET wx_server_test_fixture)
    wx_add_test(NAME account_set_generator_tests BACKENDS
        SOURCES ${PROJECT_SOURCE_DIR}/tests/bench/account_set_generator_test.cpp
        LIBS wx_bench_account_sets wx_server_test_fixture)
    target_include_directories(account_set_generator_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/server)
endif()
