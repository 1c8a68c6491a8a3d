# Spreadsheet files written by the grid export: .xls (our BIFF8 writer) and .xlsx (libxlsxwriter).
pkg_check_modules(WX_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)

set(wx_spreadsheet_writer_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(wx_spreadsheet_writer STATIC
    ${wx_spreadsheet_writer_dir}/compound_file.cpp
    ${wx_spreadsheet_writer_dir}/xls_writer.cpp
    ${wx_spreadsheet_writer_dir}/xlsx_writer.cpp
)
target_include_directories(wx_spreadsheet_writer PUBLIC ${wx_spreadsheet_writer_dir})
target_link_libraries(wx_spreadsheet_writer PUBLIC Qt6::Core PRIVATE PkgConfig::WX_XLSXWRITER)
wx_use_pch(wx_spreadsheet_writer)
