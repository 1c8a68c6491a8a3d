# The posting core (posting.h): numbering, stock ledger and moving average, balances and accounts,
# the posting unit and the books check, between the method handlers and the database layer.
add_library(wx_server_posting STATIC
    ${CMAKE_CURRENT_LIST_DIR}/balances.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bill.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bill_number.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bill_posting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/books_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/month_end.cpp
    ${CMAKE_CURRENT_LIST_DIR}/opening_debt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/opening_stock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/order_deposit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/packet_row.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reversal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settlement_voucher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stock_bill.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stocktaking.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stored_values.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_sheet.cpp
)
target_include_directories(wx_server_posting PUBLIC ${PROJECT_SOURCE_DIR}/server)
target_link_libraries(wx_server_posting PUBLIC wx_server_db wx_common Qt6::Core Qt6::Sql)
wx_use_pch(wx_server_posting)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_link_libraries wx_server PUBLIC
    wx_server_posting)
