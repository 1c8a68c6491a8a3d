# The server's client of the official-account platform and what the server keeps of an account,
# added to the server's library once it exists (a deferred call reads the variable when it runs,
# at the end of this folder).
set(wx_official_account_sources
    ${CMAKE_CURRENT_LIST_DIR}/account.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bookings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_json.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_client.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_settings.cpp
)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server PRIVATE
    ${wx_official_account_sources})
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_link_libraries wx_server PRIVATE
    PkgConfig::HTTPLIB)
