# Tests of the posting core through the real server, on SQLite and PostgreSQL.
wx_add_test(NAME server_posting_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bill_packets.cpp ${CMAKE_CURRENT_LIST_DIR}/bill_saves_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/books_check_test.cpp ${CMAKE_CURRENT_LIST_DIR}/concurrent_saves_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/inventory_test.cpp ${CMAKE_CURRENT_LIST_DIR}/money_rows_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/reversal_test.cpp ${CMAKE_CURRENT_LIST_DIR}/demo_books_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/orders_and_vouchers_test.cpp ${CMAKE_CURRENT_LIST_DIR}/exchange_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/end_to_end_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/stock_adjustments_test.cpp
    LIBS wx_server_test_fixture)
target_include_directories(server_posting_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
add_dependencies(server_posting_tests Pelund_Wx_Server)
