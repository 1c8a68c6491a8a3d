add_executable(bench_grid_load ${CMAKE_CURRENT_LIST_DIR}/bench_grid_load.cpp)
target_link_libraries(bench_grid_load PRIVATE wx_client_grids benchmark::benchmark)
wx_use_pch(bench_grid_load)
