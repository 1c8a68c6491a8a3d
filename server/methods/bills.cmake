# The methods that save and reverse bills through the posting core (server/posting/), added to the
# server's library once it exists (a deferred call reads the variable when it runs, at the end of
# this folder).
set(wx_bill_method_sources ${CMAKE_CURRENT_LIST_DIR}/settled_bill.cpp ${CMAKE_CURRENT_LIST_DIR}/purchasing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sales.cpp ${CMAKE_CURRENT_LIST_DIR}/money.cpp ${CMAKE_CURRENT_LIST_DIR}/inventory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temporary_bills.cpp ${CMAKE_CURRENT_LIST_DIR}/orders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settlements.cpp ${CMAKE_CURRENT_LIST_DIR}/short_stock.cpp)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server PRIVATE
    ${wx_bill_method_sources})
