# The application server: the database layer (wx_server_db), the endpoint, sessions, registry and
# methods (wx_server), and the program Pelund_Wx_Server. wx_server_db and wx_server_schema use each
# other (migrations run through the layer, the layer runs the migrations), which static libraries
# allow.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)

# Password hashing, one copy for the server, the schema's migrations and the tests.
add_library(wx_password_hash STATIC ${CMAKE_CURRENT_LIST_DIR}/password_hash.cpp)
target_include_directories(wx_password_hash PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_password_hash PUBLIC Qt6::Core PRIVATE OpenSSL::Crypto)
wx_use_pch(wx_password_hash)

add_library(wx_server_db STATIC
    ${CMAKE_CURRENT_LIST_DIR}/db/connection_pool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/database.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/database_target.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/migration_runner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/pg_statement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/protected_columns.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/query_packet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/schema_metadata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/sql_text_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/sql_login.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/sql_login_pool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/sql_text_limits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/sqlite_guard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/sqlite_statement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/statement_cache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/table_sql.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/text_query.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db/transaction.cpp
)
target_include_directories(wx_server_db PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_server_db PUBLIC wx_common Qt6::Core Qt6::Sql
    PRIVATE PkgConfig::SQLITE3 PkgConfig::LIBPQ)
target_link_libraries(wx_server_db PUBLIC $<TARGET_NAME_IF_EXISTS:wx_server_schema>)
wx_use_pch(wx_server_db)

add_library(wx_server STATIC
    ${CMAKE_CURRENT_LIST_DIR}/account_sets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_bills.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dispatcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http_endpoint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http_listener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http_request.cpp
    ${CMAKE_CURRENT_LIST_DIR}/method_context.cpp
    ${CMAKE_CURRENT_LIST_DIR}/login_throttle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/method_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quick_bill.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/secret_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/server_config.cpp
    ${CMAKE_CURRENT_LIST_DIR}/server_instance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/worker_pool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/methods/connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/methods/login.cpp
    ${CMAKE_CURRENT_LIST_DIR}/methods/sql_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/methods/system.cpp
)
target_include_directories(wx_server PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_server PUBLIC wx_server_db wx_password_hash wx_common Qt6::Core Qt6::Sql
    PRIVATE OpenSSL::Crypto ZLIB::ZLIB)
wx_use_pch(wx_server)

add_executable(Pelund_Wx_Server ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(Pelund_Wx_Server PRIVATE wx_server)
wx_use_pch(Pelund_Wx_Server)
