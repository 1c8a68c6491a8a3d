# proxy_gen writes the client's server proxy from the method catalogue (standard library only).
add_executable(proxy_gen ${CMAKE_CURRENT_LIST_DIR}/proxy_gen/proxy_gen.cpp)
target_include_directories(proxy_gen PRIVATE ${PROJECT_SOURCE_DIR}/common)

# wxcall calls any server method from a shell and prints the JSON reply.
add_executable(wxcall ${CMAKE_CURRENT_LIST_DIR}/wxcall/wxcall.cpp)
target_link_libraries(wxcall PRIVATE wx_transport)
wx_use_pch(wxcall)
