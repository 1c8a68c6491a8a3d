# The settings lists' methods (suppliers, operators, warehouses, branches, log, company) through
# the real server, on SQLite and PostgreSQL.
wx_add_test(NAME server_lists_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/lists_fixture.cpp ${CMAKE_CURRENT_LIST_DIR}/suppliers_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/operators_test.cpp ${CMAKE_CURRENT_LIST_DIR}/warehouses_branches_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/log_company_test.cpp
    LIBS wx_server_test_fixture)
target_include_directories(server_lists_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
