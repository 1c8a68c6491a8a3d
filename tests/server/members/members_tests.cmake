# The member methods through the real server, on SQLite and PostgreSQL.
wx_add_test(NAME server_members_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/members_test.cpp
    LIBS wx_server_test_fixture)
target_include_directories(server_members_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
