# The member money windows offscreen, on both backends, against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_member_money BACKENDS
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/charge_windows_test.cpp ${CMAKE_CURRENT_LIST_DIR}/stored_value_test.cpp
        LIBS wx_member_money wx_client_test_support wx_client_test_main Qt6::Test)
    target_include_directories(client_member_money PRIVATE ${PROJECT_SOURCE_DIR}/client/member_money)
    add_dependencies(client_member_money Pelund_Wx_Server)
endif()
