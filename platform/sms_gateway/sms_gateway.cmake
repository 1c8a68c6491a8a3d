# The SMS gateway client: the gateway functions behind an interface, and their HTTP client.
add_library(wx_sms_gateway STATIC
    ${CMAKE_CURRENT_LIST_DIR}/sms_gateway.h
    ${CMAKE_CURRENT_LIST_DIR}/http_gateway.cpp
)
target_include_directories(wx_sms_gateway PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(wx_sms_gateway PUBLIC Qt6::Core PRIVATE PkgConfig::HTTPLIB)
wx_use_pch(wx_sms_gateway)
