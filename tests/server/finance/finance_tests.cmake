# The business figures, the cash book's SQL text and the expense categories through the real server, on SQLite and PostgreSQL.
wx_add_test(NAME server_finance_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/business_report_test.cpp ${CMAKE_CURRENT_LIST_DIR}/expense_categories_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/cash_book_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../posting/bill_packets.cpp
    LIBS wx_server_test_fixture wx_finance_logic)
target_include_directories(server_finance_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/.. ${CMAKE_CURRENT_LIST_DIR}/../posting)
add_dependencies(server_finance_tests Pelund_Wx_Server)
