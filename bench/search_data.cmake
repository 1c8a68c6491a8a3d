# GetSearchData of 100 000 rows x 20 columns into a ClientDataSet, beside a raw SQLite scan.
if(TARGET wx_client_test_support AND TARGET Pelund_Wx_Server)
    add_executable(bench_search_data ${CMAKE_CURRENT_LIST_DIR}/bench_search_data.cpp)
    target_link_libraries(bench_search_data PRIVATE wx_client_test_support PkgConfig::SQLITE3 benchmark::benchmark)
    add_dependencies(bench_search_data Pelund_Wx_Server)
    wx_use_pch(bench_search_data)
endif()
