# The sales order, the sales and returns query and the receipt voucher with their SQL text, on
# both backends, against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_sales_queries BACKENDS
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/receipt_allocation_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/sales_query_sql_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/sales_order_screen_test.cpp
        LIBS wx_sales wx_client_test_support wx_client_test_main Qt6::Test)
    target_include_directories(client_sales_queries PRIVATE ${PROJECT_SOURCE_DIR}/client/sales)
    add_dependencies(client_sales_queries Pelund_Wx_Server)
endif()
