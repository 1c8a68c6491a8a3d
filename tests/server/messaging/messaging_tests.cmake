# The SMS account and send-log methods through the real server, on SQLite and PostgreSQL.
wx_add_test(NAME server_messaging_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sms_account_test.cpp
    LIBS wx_server_test_fixture)
target_include_directories(server_messaging_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
