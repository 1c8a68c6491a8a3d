# The service items, the clearing of an account set and the settings tables, added to the server's
# library once it exists (a deferred call reads the variable when it runs, at the end of this folder).
set(wx_services_method_sources ${CMAKE_CURRENT_LIST_DIR}/service_items.cpp ${CMAKE_CURRENT_LIST_DIR}/initialization.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings.cpp)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server PRIVATE
    ${wx_services_method_sources})
