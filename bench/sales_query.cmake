# The four pages of the sales and returns query over a year of bills, each beside the same SQL run
# directly on the account set's database (SQLite, or PostgreSQL with WX_TEST_BACKEND=postgres).
# The CTest form runs it on 2 000 bills.
if(TARGET wx_client_test_support AND TARGET Pelund_Wx_Server)
    pkg_check_modules(WX_BENCH_LIBPQ REQUIRED IMPORTED_TARGET libpq)
    add_executable(bench_sales_query ${CMAKE_CURRENT_LIST_DIR}/bench_sales_query.cpp)
    target_link_libraries(bench_sales_query PRIVATE wx_client_test_support wx_sales_logic PkgConfig::SQLITE3
        PkgConfig::WX_BENCH_LIBPQ benchmark::benchmark)
    add_dependencies(bench_sales_query Pelund_Wx_Server)
    wx_use_pch(bench_sales_query)
    add_test(NAME bench_sales_query.short COMMAND bench_sales_query --bills=2000)
endif()
