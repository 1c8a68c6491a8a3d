# EchoString through the proxy against the real server, beside a bare HTTP round trip.
if(TARGET wx_client_test_support AND TARGET Pelund_Wx_Server)
    add_executable(bench_echo ${CMAKE_CURRENT_LIST_DIR}/bench_echo.cpp)
    target_link_libraries(bench_echo PRIVATE wx_client_test_support PkgConfig::HTTPLIB benchmark::benchmark)
    add_dependencies(bench_echo Pelund_Wx_Server)
    wx_use_pch(bench_echo)
endif()
