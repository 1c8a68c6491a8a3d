wx_add_test(NAME server_lookup_tests BACKENDS
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/lookup_methods_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/member_pass_test.cpp
    LIBS wx_server_test_fixture)
target_include_directories(server_lookup_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
