# The official-account menu tree, its JSON and rows, without a server.
wx_add_test(NAME client_messaging_wechat_menu
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/wechat_menu_test.cpp
    LIBS wx_messaging_wechat_menu)
