# The inventory screens and their logic, on both backends, against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_inventory BACKENDS
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/stock_bills_test.cpp ${CMAKE_CURRENT_LIST_DIR}/warehouse_moves_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/stock_alarm_test.cpp
        LIBS wx_inventory wx_pickers wx_master_data wx_client_test_support wx_client_test_main Qt6::Test)
    target_include_directories(client_inventory PRIVATE ${PROJECT_SOURCE_DIR}/client/inventory)
    target_link_libraries(client_inventory PRIVATE wx_settings wx_print_routines)
    target_compile_definitions(client_inventory PRIVATE WX_REPORT_FOLDER="${CMAKE_SOURCE_DIR}/report")
    add_dependencies(client_inventory Pelund_Wx_Server)
endif()
