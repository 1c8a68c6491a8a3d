# The master-data methods of the server, added to its library once it exists (a deferred call reads
# the variable when it runs, at the end of this folder). The short codes of names come from the
# routine the client uses, so that both ends make the same code.
set(wx_master_data_method_sources ${CMAKE_CURRENT_LIST_DIR}/parts.cpp ${CMAKE_CURRENT_LIST_DIR}/part_references.cpp
    ${CMAKE_CURRENT_LIST_DIR}/member_rates.cpp
    ${PROJECT_SOURCE_DIR}/client/core/PYIndexUnit.cpp ${PROJECT_SOURCE_DIR}/client/core/generated/pinyin_initials.cpp)
list(APPEND wx_master_data_method_sources ${CMAKE_CURRENT_LIST_DIR}/part_prices.cpp ${CMAKE_CURRENT_LIST_DIR}/part_pictures.cpp)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server PRIVATE
    ${wx_master_data_method_sources})
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_include_directories wx_server PRIVATE
    ${PROJECT_SOURCE_DIR}/client/core)
