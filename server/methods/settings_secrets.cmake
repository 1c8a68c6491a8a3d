# The archive settings and plate-recognition keys with their sealed secrets, added to the server's
# library once it exists (a deferred call reads the variable when it runs, at the end of this folder).
set(wx_settings_secret_method_sources ${CMAKE_CURRENT_LIST_DIR}/settings_secrets.cpp)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server PRIVATE
    ${wx_settings_secret_method_sources})
