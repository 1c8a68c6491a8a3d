# Tests of the client's core. The support library holds the scripted modal seam, a scripted stand-in
# server and the harness that runs the real application server.
add_library(wx_client_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/support/scripted_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/support/fake_server.cpp
    ${CMAKE_CURRENT_LIST_DIR}/support/test_server.cpp
)
target_include_directories(wx_client_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}/support)
target_link_libraries(wx_client_test_support PUBLIC wx_client_core Qt6::Network PRIVATE Qt6::Sql PkgConfig::HTTPLIB)
if(TARGET Pelund_Wx_Server)
    target_compile_definitions(wx_client_test_support PRIVATE WX_SERVER_BINARY="$<TARGET_FILE:Pelund_Wx_Server>")
else()
    target_compile_definitions(wx_client_test_support PRIVATE WX_SERVER_BINARY="Pelund_Wx_Server")
endif()
wx_use_pch(wx_client_test_support)

wx_add_test(NAME client_core_routines SOURCES ${CMAKE_CURRENT_LIST_DIR}/core_routines_test.cpp
    LIBS wx_client_test_support)
wx_add_test(NAME client_fake_server SOURCES ${CMAKE_CURRENT_LIST_DIR}/client_fake_server_test.cpp
    LIBS wx_client_test_support)
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_server SOURCES ${CMAKE_CURRENT_LIST_DIR}/client_server_test.cpp
        LIBS wx_client_test_support)
    add_dependencies(client_server Pelund_Wx_Server)
endif()
