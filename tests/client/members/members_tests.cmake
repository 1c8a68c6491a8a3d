# The member screens and their SQL text, on both backends, against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_members BACKENDS
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/members_test.cpp
        LIBS wx_members wx_client_test_support wx_client_test_main Qt6::Test)
    target_include_directories(client_members PRIVATE ${PROJECT_SOURCE_DIR}/client/members)
    add_dependencies(client_members Pelund_Wx_Server)
endif()
