# Service items, the clearing of an account set and the settings tables through the real server, on
# SQLite and PostgreSQL.
wx_add_test(NAME server_services_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/service_items_test.cpp ${CMAKE_CURRENT_LIST_DIR}/initialization_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp ${CMAKE_CURRENT_LIST_DIR}/../posting/bill_packets.cpp
            ${CMAKE_CURRENT_LIST_DIR}/settings_secrets_test.cpp
    LIBS wx_server_test_fixture)
target_include_directories(server_services_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/.. ${CMAKE_CURRENT_LIST_DIR}/../posting)
add_dependencies(server_services_tests Pelund_Wx_Server)
