# The SMS texts and merge without a server; the SMS state, send log, birthday job and reminder
# queries on both backends against the real application server and the gateway simulator.
wx_add_test(NAME client_messaging_texts
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sms_texts_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/sms_numbers_test.cpp
    LIBS wx_messaging_logic)
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_messaging BACKENDS
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/messaging_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/sms_state_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/birthday_job_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/reminders_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/sms_centre_test.cpp
        LIBS wx_messaging wx_sms_gateway_sim wx_client_test_support wx_client_test_main Qt6::Test)
    # The SMS centre's spreadsheet import reads a file the test writes.
    target_link_libraries(client_messaging PRIVATE wx_spreadsheet_writer)
    add_dependencies(client_messaging Pelund_Wx_Server)
endif()
