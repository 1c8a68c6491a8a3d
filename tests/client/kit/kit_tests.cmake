wx_add_test(NAME client_kit SOURCES ${CMAKE_CURRENT_LIST_DIR}/kit_test.cpp
    LIBS wx_client_kit wx_client_test_main Qt6::Test)
