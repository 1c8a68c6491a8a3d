# The official-account methods through the real server against the platform simulator, and member
# bookings, on SQLite and PostgreSQL.
wx_add_test(NAME server_official_account_tests BACKENDS
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/official_account_test.cpp ${CMAKE_CURRENT_LIST_DIR}/bookings_test.cpp
    LIBS wx_server_test_fixture wx_platform_sim_lib)
target_include_directories(server_official_account_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
