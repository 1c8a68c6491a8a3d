# wx_transport: one server-method call as one HTTP request (no widgets), used by the proxy, wxcall
# and the benches. wx_proxy: the generated TServerMethods1Client on top of it.
add_library(wx_transport STATIC
    ${CMAKE_CURRENT_LIST_DIR}/server_transport.cpp
)
target_include_directories(wx_transport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_transport PUBLIC wx_common Qt6::Core PRIVATE PkgConfig::HTTPLIB)
wx_use_pch(wx_transport)

set(wx_proxy_dir ${PROJECT_BINARY_DIR}/generated/proxy)
file(MAKE_DIRECTORY ${wx_proxy_dir})
add_custom_command(
    OUTPUT ${wx_proxy_dir}/TServerMethods1Client.h ${wx_proxy_dir}/TServerMethods1Client.cpp
    COMMAND proxy_gen ${wx_proxy_dir}
    DEPENDS proxy_gen ${PROJECT_SOURCE_DIR}/common/method_catalogue.def
    COMMENT "Generating TServerMethods1Client from the method catalogue"
    VERBATIM)
add_library(wx_proxy STATIC
    ${wx_proxy_dir}/TServerMethods1Client.h
    ${wx_proxy_dir}/TServerMethods1Client.cpp
)
target_include_directories(wx_proxy PUBLIC ${wx_proxy_dir})
target_link_libraries(wx_proxy PUBLIC wx_transport)
wx_use_pch(wx_proxy)
