# Service items, opening stock, initialisation, member-side parameters and the line dialogs, on both
# backends, offscreen against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_services BACKENDS
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/master_data_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/service_items_screen_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/opening_stock_screen_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/initialization_screen_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/member_parameters_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/line_dialogs_test.cpp
        LIBS wx_master_data wx_spreadsheet_reader wx_spreadsheet_writer wx_client_test_support wx_client_test_main Qt6::Test)
    add_dependencies(client_services Pelund_Wx_Server)
endif()
