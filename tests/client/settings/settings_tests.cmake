# The settings lists' screens and SQL text, on both backends, against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_settings BACKENDS
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/settings_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/settings_lists_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/settings_screens_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/operator_screens_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/limited_operator_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/parameter_screens_test.cpp
        LIBS wx_settings wx_client_test_support wx_client_test_main Qt6::Test)
    add_dependencies(client_settings Pelund_Wx_Server)
endif()
