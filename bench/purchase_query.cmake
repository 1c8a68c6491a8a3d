# The purchase query's tabs and the payables summary over a year of receipts, each beside the same
# SQL run directly. The CTest form runs it on two days.
if(TARGET wx_client_test_support AND TARGET Pelund_Wx_Server)
    add_executable(bench_purchase_query ${CMAKE_CURRENT_LIST_DIR}/bench_purchase_query.cpp)
    target_link_libraries(bench_purchase_query PRIVATE wx_client_test_support wx_bench_account_sets
        wx_purchasing_logic PkgConfig::SQLITE3 benchmark::benchmark)
    add_dependencies(bench_purchase_query Pelund_Wx_Server)
    wx_use_pch(bench_purchase_query)
    add_test(NAME bench_purchase_query.short COMMAND bench_purchase_query --days=2)
endif()
