# The sales part picker's first page over 100 000 parts in three warehouses, from query to filled
# grid, beside the same SELECT run directly on SQLite. CTest runs a short form on 3 000 parts.
if(TARGET wx_client_test_support AND TARGET Pelund_Wx_Server AND TARGET wx_pickers)
    add_executable(bench_sales_picker ${CMAKE_CURRENT_LIST_DIR}/bench_sales_picker.cpp)
    target_link_libraries(bench_sales_picker PRIVATE wx_pickers wx_client_test_support PkgConfig::SQLITE3
        benchmark::benchmark)
    add_dependencies(bench_sales_picker Pelund_Wx_Server)
    wx_use_pch(bench_sales_picker)
    add_test(NAME bench_sales_picker_short COMMAND bench_sales_picker --parts=3000)
    set_tests_properties(bench_sales_picker_short PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
endif()
