# The parts catalogue's methods through the real server, on SQLite and PostgreSQL.
wx_add_test(NAME server_master_data_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/parts_test.cpp ${CMAKE_CURRENT_LIST_DIR}/member_rates_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/customers_test.cpp ${CMAKE_CURRENT_LIST_DIR}/staff_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/payment_methods_test.cpp
    LIBS wx_server_test_fixture)
target_include_directories(server_master_data_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_sources(server_master_data_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/part_prices_test.cpp)
