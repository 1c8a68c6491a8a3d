# The account-set schema: table definitions, numbered migrations and the seed rows of a new set.
add_library(wx_server_schema STATIC
    ${CMAKE_CURRENT_LIST_DIR}/schema/account_set_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/core_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/master_data_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/stock_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/bill_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/repair_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/member_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/finance_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/messaging_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/insert_row.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/required_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/car_image_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema/money_row_order.cpp
    ${CMAKE_CURRENT_LIST_DIR}/migrations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/seed.cpp
    ${CMAKE_CURRENT_LIST_DIR}/seed_demo.cpp
)
target_include_directories(wx_server_schema PUBLIC ${PROJECT_SOURCE_DIR}/server)
target_link_libraries(wx_server_schema PUBLIC wx_common Qt6::Core Qt6::Sql)
wx_use_pch(wx_server_schema)
