# The SMS gateway simulator: a library for tests that start it in-process, and a program for demos.
add_library(wx_sms_gateway_sim STATIC
    ${CMAKE_CURRENT_LIST_DIR}/gateway_simulator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gateway_simulator.h
)
target_include_directories(wx_sms_gateway_sim PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_sms_gateway_sim PUBLIC Qt6::Core PRIVATE PkgConfig::HTTPLIB)
wx_use_pch(wx_sms_gateway_sim)

add_executable(sms_gateway_sim ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${PROJECT_SOURCE_DIR}/server/secret_file.cpp)
target_include_directories(sms_gateway_sim PRIVATE ${PROJECT_SOURCE_DIR}/server)
target_link_libraries(sms_gateway_sim PRIVATE wx_sms_gateway_sim)
wx_use_pch(sms_gateway_sim)
