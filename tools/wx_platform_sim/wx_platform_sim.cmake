# The official-account platform simulator: a library for tests that start it in-process, and a
# program for demos.
add_library(wx_platform_sim_lib STATIC
    ${CMAKE_CURRENT_LIST_DIR}/platform_simulator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_simulator.h
)
target_include_directories(wx_platform_sim_lib PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_platform_sim_lib PUBLIC Qt6::Core PRIVATE PkgConfig::HTTPLIB)
wx_use_pch(wx_platform_sim_lib)

add_executable(wx_platform_sim ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${PROJECT_SOURCE_DIR}/server/secret_file.cpp)
target_include_directories(wx_platform_sim PRIVATE ${PROJECT_SOURCE_DIR}/server)
target_link_libraries(wx_platform_sim PRIVATE wx_platform_sim_lib)
wx_use_pch(wx_platform_sim)
