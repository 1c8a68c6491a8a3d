# Save_PfXs of a 10-line sale through the wire, beside bare prepared statements writing the same rows;
# on PostgreSQL also 16 clients at once.
if(TARGET wx_client_test_support AND TARGET Pelund_Wx_Server AND TARGET wx_server_test_fixture)
    pkg_check_modules(BENCH_LIBPQ REQUIRED IMPORTED_TARGET libpq)
    add_executable(bench_bill_save ${CMAKE_CURRENT_LIST_DIR}/bench_bill_save.cpp)
    target_link_libraries(bench_bill_save PRIVATE wx_client_test_support wx_bench_account_sets wx_server_test_fixture
        PkgConfig::SQLITE3 PkgConfig::BENCH_LIBPQ PkgConfig::HTTPLIB benchmark::benchmark)
    target_include_directories(bench_bill_save PRIVATE ${PROJECT_SOURCE_DIR}/tests/server)
    add_dependencies(bench_bill_save Pelund_Wx_Server)
    wx_use_pch(bench_bill_save)
endif()
