# The PostgreSQL form of the test server drops its databases through libpq.
pkg_check_modules(WX_TEST_LIBPQ REQUIRED IMPORTED_TARGET libpq)

# Tests of the client's core. The support library holds the scripted modal seam, a scripted stand-in
# server and the harness that runs the real application server.
add_library(wx_client_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/support/scripted_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/support/fake_server.cpp
    ${CMAKE_CURRENT_LIST_DIR}/support/test_server.cpp
    ${CMAKE_CURRENT_LIST_DIR}/support/logged_in_client.cpp
    ${CMAKE_CURRENT_LIST_DIR}/support/screenshot.cpp
)
target_include_directories(wx_client_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}/support)
target_link_libraries(wx_client_test_support PUBLIC wx_client_core Qt6::Network Qt6::Sql Qt6::Test GTest::gtest
    PRIVATE PkgConfig::HTTPLIB PkgConfig::WX_TEST_LIBPQ)
if(TARGET Pelund_Wx_Server)
    target_compile_definitions(wx_client_test_support PRIVATE WX_SERVER_BINARY="$<TARGET_FILE:Pelund_Wx_Server>")
else()
    target_compile_definitions(wx_client_test_support PRIVATE WX_SERVER_BINARY="Pelund_Wx_Server")
endif()
wx_use_pch(wx_client_test_support)

# The one main of the client test programs (a QApplication around the test run). An object library,
# so that its main is linked ahead of the one in gtest_main.
add_library(wx_client_test_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/support/qt_test_main.cpp)
target_link_libraries(wx_client_test_main PRIVATE wx_client_core GTest::gtest)

wx_add_test(NAME client_core_routines SOURCES ${CMAKE_CURRENT_LIST_DIR}/core_routines_test.cpp
    LIBS wx_client_test_support wx_client_test_main)
wx_add_test(NAME client_fake_server SOURCES ${CMAKE_CURRENT_LIST_DIR}/client_fake_server_test.cpp
    LIBS wx_client_test_support wx_client_test_main)
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_server BACKENDS SOURCES ${CMAKE_CURRENT_LIST_DIR}/client_server_test.cpp
        LIBS wx_client_test_support wx_client_test_main)
    add_dependencies(client_server Pelund_Wx_Server)
endif()
