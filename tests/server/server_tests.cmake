# Tests of the application server. The endpoint and database suites run on SQLite and PostgreSQL.
add_library(wx_server_test_fixture STATIC ${CMAKE_CURRENT_LIST_DIR}/server_fixture.cpp ${CMAKE_CURRENT_LIST_DIR}/sale_packets.cpp)
target_link_libraries(wx_server_test_fixture PUBLIC wx_server PkgConfig::HTTPLIB GTest::gtest)
wx_use_pch(wx_server_test_fixture)

wx_add_test(NAME server_endpoint_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/endpoint_test.cpp ${CMAKE_CURRENT_LIST_DIR}/login_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/sql_text_test.cpp ${CMAKE_CURRENT_LIST_DIR}/session_test.cpp
    LIBS wx_server_test_fixture)
wx_add_test(NAME server_sql_text_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sql_text_limits_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sql_text_writes_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/sql_text_sessions_test.cpp
    LIBS wx_server_test_fixture)
# Its parallel-reads test compares eight queries at once with one alone: other test programs running
# beside it would measure the machine's load, not the server's locking.
set_tests_properties(server_sql_text_tests.sqlite server_sql_text_tests.postgres PROPERTIES RUN_SERIAL TRUE)
wx_add_test(NAME server_db_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/migration_test.cpp ${CMAKE_CURRENT_LIST_DIR}/connection_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/statement_cache_test.cpp
    LIBS wx_server_test_fixture)
wx_add_test(NAME server_unit_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/password_hash_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sql_text_check_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/http_request_test.cpp ${CMAKE_CURRENT_LIST_DIR}/server_config_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/login_throttle_test.cpp
    LIBS wx_server)
wx_add_test(NAME server_cli_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
    LIBS wx_server PkgConfig::HTTPLIB)
add_dependencies(server_cli_tests Pelund_Wx_Server)
wx_add_test(NAME server_speed_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_speed_test.cpp
    LIBS wx_server_test_fixture PkgConfig::SQLITE3)
# A timing measurement, not a correctness test: on a loaded machine it says nothing. Run it by hand
# (the binary itself) beside bench/bench_search_data.
set_tests_properties(server_speed_tests PROPERTIES DISABLED TRUE)

# The endpoint under attack and overload: request limits, slow and idle clients, and a short load
# of many clients (WX_LOAD_SECONDS lengthens it when run by hand).
target_sources(wx_server_test_fixture PRIVATE ${CMAKE_CURRENT_LIST_DIR}/raw_http.cpp)
wx_add_test(NAME server_limits_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/request_limits_test.cpp ${CMAKE_CURRENT_LIST_DIR}/slow_clients_test.cpp
    LIBS wx_server_test_fixture ZLIB::ZLIB)
wx_add_test(NAME server_load_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/load_test.cpp
    LIBS wx_server_test_fixture)
