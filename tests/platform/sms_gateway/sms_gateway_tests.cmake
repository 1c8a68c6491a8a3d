wx_add_test(NAME sms_gateway_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sms_gateway_test.cpp
    LIBS wx_sms_gateway wx_sms_gateway_sim Qt6::Network)
