# The member methods of the server: members and their cards, member types and points by hand, and
# the vehicles that customers and members share.
set(wx_member_method_sources
    ${CMAKE_CURRENT_LIST_DIR}/members.cpp
    ${CMAKE_CURRENT_LIST_DIR}/member_references.cpp
    ${CMAKE_CURRENT_LIST_DIR}/member_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/member_points.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vehicles.cpp
)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server PRIVATE
    ${wx_member_method_sources})
