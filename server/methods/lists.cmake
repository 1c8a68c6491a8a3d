# The methods of the settings lists (suppliers, operators, warehouses, branches, the operation log
# and the company data), added to the server's library once it exists (a deferred call reads the
# variable when it runs, at the end of this folder). The short codes of supplier names come from
# the routine the client uses, like the master-data methods' (master_data.cmake adds it).
set(wx_list_method_sources ${CMAKE_CURRENT_LIST_DIR}/suppliers.cpp ${CMAKE_CURRENT_LIST_DIR}/operators.cpp
    ${CMAKE_CURRENT_LIST_DIR}/warehouses.cpp ${CMAKE_CURRENT_LIST_DIR}/branches.cpp
    ${CMAKE_CURRENT_LIST_DIR}/operation_log.cpp ${CMAKE_CURRENT_LIST_DIR}/company.cpp)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server PRIVATE
    ${wx_list_method_sources})
