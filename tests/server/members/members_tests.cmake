# The member methods through the real server, on SQLite and PostgreSQL.
wx_add_test(NAME server_members_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/members_test.cpp
    LIBS wx_server_test_fixture)
target_include_directories(server_members_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
# Stored value, packages and arrears through the server, on SQLite and PostgreSQL.
wx_add_test(NAME server_member_money_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/member_money_test.cpp
    LIBS wx_server_test_fixture)
target_include_directories(server_member_money_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
