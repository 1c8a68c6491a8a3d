# The official-account methods of the server (settings, templates, menu, materials, followers),
# added to its library once it exists (a deferred call reads the variable when it runs, at the end
# of this folder).
set(wx_official_account_method_sources
    ${CMAKE_CURRENT_LIST_DIR}/official_account.cpp
    ${CMAKE_CURRENT_LIST_DIR}/official_account_followers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/official_account_materials.cpp
)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server PRIVATE
    ${wx_official_account_method_sources})
