# The purchasing screens and their rules, on both backends, against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_purchasing BACKENDS
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/receipt_amounts_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/goods_receipt_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/return_and_order_test.cpp
        LIBS wx_purchasing wx_label_screens wx_client_test_support wx_client_test_main Qt6::Test)
    target_include_directories(client_purchasing PRIVATE ${PROJECT_SOURCE_DIR}/client/purchasing)
    add_dependencies(client_purchasing Pelund_Wx_Server)
endif()
