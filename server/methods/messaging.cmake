# The SMS account and send-log methods of the server, added to its library once it exists (a
# deferred call reads the variable when it runs, at the end of this folder).
set(wx_messaging_method_sources ${CMAKE_CURRENT_LIST_DIR}/sms_account.cpp)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server PRIVATE
    ${wx_messaging_method_sources})
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_link_libraries wx_server PUBLIC
    wx_secret_box)
