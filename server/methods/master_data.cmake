# The master-data methods of the server, added to its library once it exists (a deferred call reads
# the variable when it runs, at the end of this folder).
set(wx_master_data_method_sources
    ${CMAKE_CURRENT_LIST_DIR}/parts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/part_references.cpp
    ${CMAKE_CURRENT_LIST_DIR}/code_references.cpp
    ${CMAKE_CURRENT_LIST_DIR}/member_rates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/customers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/customer_references.cpp
    ${CMAKE_CURRENT_LIST_DIR}/staff.cpp
    ${CMAKE_CURRENT_LIST_DIR}/payment_methods.cpp
    ${CMAKE_CURRENT_LIST_DIR}/car_images.cpp
    ${CMAKE_CURRENT_LIST_DIR}/part_prices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/part_pictures.cpp
)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server PRIVATE
    ${wx_master_data_method_sources})
