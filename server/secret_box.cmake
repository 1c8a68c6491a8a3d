# Sealing of secrets the server gives back in the clear, one copy for the server and the migrations.
add_library(wx_secret_box STATIC ${CMAKE_CURRENT_LIST_DIR}/secret_box.cpp ${CMAKE_CURRENT_LIST_DIR}/secret_box.h)
target_include_directories(wx_secret_box PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_secret_box PUBLIC Qt6::Core PRIVATE OpenSSL::Crypto)
wx_use_pch(wx_secret_box)
