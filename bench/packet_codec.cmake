add_executable(bench_packet_codec ${CMAKE_CURRENT_LIST_DIR}/bench_packet_codec.cpp)
target_link_libraries(bench_packet_codec PRIVATE wx_common benchmark::benchmark)
