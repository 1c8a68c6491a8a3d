if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_lookups
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/lookups_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/loaders_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/member_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/trees_test.cpp
        LIBS wx_client_lookups wx_client_test_support wx_server Qt6::Sql)
    add_dependencies(client_lookups Pelund_Wx_Server)
endif()
