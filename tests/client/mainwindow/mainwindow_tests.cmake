# The main window: hubs and their rights, tabbed screens, Esc and the close question, the account-set
# switch and the shop settings, against the real application server.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_mainwindow SOURCES ${CMAKE_CURRENT_LIST_DIR}/mainwindow_test.cpp
        LIBS wx_client_test_support Qt6::Test Qt6::Sql)
    add_dependencies(client_mainwindow Pelund_Wx_Server)
endif()

# Not a test: draws the main window for a look at its layout (screenshots.sh).
add_executable(mainwindow_screenshot ${CMAKE_CURRENT_LIST_DIR}/screenshot_main.cpp)
target_link_libraries(mainwindow_screenshot PRIVATE wx_client_core)
wx_use_pch(mainwindow_screenshot)
