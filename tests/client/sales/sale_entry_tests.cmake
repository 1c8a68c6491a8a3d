# The amount rules, checks and packets of the parts sale, without a server.
wx_add_test(NAME client_sale_logic
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sale_amounts_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sale_save_test.cpp
    LIBS wx_sales_logic)
target_include_directories(client_sale_logic PRIVATE ${PROJECT_SOURCE_DIR}/client/sales)
# The sale screen and the courier dialogs, on both backends, against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_sale_entry BACKENDS
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/sale_screen_test.cpp
        LIBS wx_sales wx_pickers wx_master_data wx_messaging wx_client_test_support wx_client_test_main Qt6::Test)
    target_include_directories(client_sale_entry PRIVATE ${PROJECT_SOURCE_DIR}/client/sales)
    add_dependencies(client_sale_entry Pelund_Wx_Server)
endif()
