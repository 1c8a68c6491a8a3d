# The lookup and member-password methods of the server, added to its library once it exists (a
# deferred call reads the variable when it runs, at the end of this folder).
set(wx_lookup_method_sources ${CMAKE_CURRENT_LIST_DIR}/lookups.cpp ${CMAKE_CURRENT_LIST_DIR}/member_lookups.cpp)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server PRIVATE
    ${wx_lookup_method_sources})
