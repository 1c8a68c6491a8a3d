wx_add_test(NAME schema_tests BACKENDS
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/account_set_fixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/catalogue_columns.cpp
        ${CMAKE_CURRENT_LIST_DIR}/database_structure.cpp
        ${CMAKE_CURRENT_LIST_DIR}/test_database.cpp
        ${CMAKE_CURRENT_LIST_DIR}/catalogue_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/migration_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/seed_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/text_matching_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/demo_data_test.cpp
    LIBS wx_server_schema wx_server_db Qt6::Sql)
