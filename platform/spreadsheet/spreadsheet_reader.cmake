# Spreadsheet files read by the imports: .xlsx (zlib and QXmlStreamReader) and .xls (freexl).
find_package(ZLIB REQUIRED)
pkg_check_modules(WX_FREEXL REQUIRED IMPORTED_TARGET freexl)

set(wx_spreadsheet_reader_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(wx_spreadsheet_reader STATIC
    ${wx_spreadsheet_reader_dir}/cell_text.cpp
    ${wx_spreadsheet_reader_dir}/loaded_sheet.cpp
    ${wx_spreadsheet_reader_dir}/spreadsheet_reader.cpp
    ${wx_spreadsheet_reader_dir}/xls_reader.cpp
    ${wx_spreadsheet_reader_dir}/xlsx_reader.cpp
    ${wx_spreadsheet_reader_dir}/zip_archive.cpp
)
target_include_directories(wx_spreadsheet_reader PUBLIC ${wx_spreadsheet_reader_dir})
target_link_libraries(wx_spreadsheet_reader PUBLIC Qt6::Core
    PRIVATE ZLIB::ZLIB PkgConfig::WX_FREEXL)
wx_use_pch(wx_spreadsheet_reader)
