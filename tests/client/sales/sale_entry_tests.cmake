# The amount rules, checks and packets of the parts sale, without a server.
wx_add_test(NAME client_sale_logic
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sale_amounts_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sale_save_test.cpp
    LIBS wx_sales_logic)
target_include_directories(client_sale_logic PRIVATE ${PROJECT_SOURCE_DIR}/client/sales)
