# The purchasing screens and their SQL text, on both backends, against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_purchasing BACKENDS
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/payment_voucher_test.cpp ${CMAKE_CURRENT_LIST_DIR}/payables_test.cpp
                ${CMAKE_CURRENT_LIST_DIR}/purchase_query_test.cpp
        LIBS wx_purchasing wx_pickers wx_client_test_support wx_client_test_main Qt6::Test)
    target_include_directories(client_purchasing PRIVATE ${PROJECT_SOURCE_DIR}/client/purchasing
                                                       ${PROJECT_SOURCE_DIR}/client/pickers)
    add_dependencies(client_purchasing Pelund_Wx_Server)
endif()
