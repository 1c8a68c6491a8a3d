# The master-data screens and their SQL text, on both backends, against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_master_data BACKENDS
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/master_data_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/lookup_lists_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tf_unit_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/editor_rules_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/customer_screens_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/staff_and_payment_screens_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/parts_screens_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/part_logic_test.cpp
        LIBS wx_master_data wx_client_test_support wx_client_test_main Qt6::Test wx_spreadsheet_writer)
    add_dependencies(client_master_data Pelund_Wx_Server)
endif()
