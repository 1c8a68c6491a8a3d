# The pickers and bill dialogs, on both backends, against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_pickers BACKENDS
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/pickers_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/picker_search_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/sales_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/sales_part_picker_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/sales_line_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/bill_dialogs_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/customer_supplier_pickers_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/part_pickers_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/line_import_test.cpp
        LIBS wx_pickers wx_master_data wx_client_test_support wx_client_test_main Qt6::Test)
    target_link_libraries(client_pickers PRIVATE wx_settings wx_spreadsheet_writer)
    add_dependencies(client_pickers Pelund_Wx_Server)
endif()
