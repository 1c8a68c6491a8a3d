# The parts list of 100 000 parts with a search, and a batch price change of all of them, each beside
# the same SQL run directly. The CTest form runs it on 2 000 parts.
if(TARGET wx_client_test_support AND TARGET Pelund_Wx_Server)
    add_executable(bench_parts_list ${CMAKE_CURRENT_LIST_DIR}/bench_parts_list.cpp)
    target_link_libraries(bench_parts_list PRIVATE wx_client_test_support wx_bench_account_sets wx_master_data_logic
        PkgConfig::SQLITE3 benchmark::benchmark)
    add_dependencies(bench_parts_list Pelund_Wx_Server)
    wx_use_pch(bench_parts_list)
    add_test(NAME bench_parts_list.short COMMAND bench_parts_list --parts=2000)
endif()
