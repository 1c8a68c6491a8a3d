pkg_check_modules(WX_FREEXL REQUIRED IMPORTED_TARGET freexl)
find_package(QuaZip-Qt6 REQUIRED)

set(wx_grids_tests_dir ${CMAKE_CURRENT_LIST_DIR})
add_executable(zip_member_dump ${wx_grids_tests_dir}/zip_member_dump.cpp)
target_link_libraries(zip_member_dump PRIVATE QuaZip::QuaZip Qt6::Core)

wx_add_test(NAME grids_tests
    SOURCES
        ${wx_grids_tests_dir}/data_grid_test.cpp
        ${wx_grids_tests_dir}/chooser_layout_test.cpp
        ${wx_grids_tests_dir}/export_test.cpp
        ${wx_grids_tests_dir}/print_test.cpp
    LIBS wx_client_grids wx_client_test_main wx_spreadsheet_writer PkgConfig::WX_FREEXL Qt6::PrintSupport)
add_dependencies(grids_tests zip_member_dump)
target_compile_definitions(grids_tests PRIVATE WX_ZIP_MEMBER_DUMP="$<TARGET_FILE:zip_member_dump>")
