# The band report engine: templates, layout into a page list, drawing (preview, printer, PDF),
# spreadsheet export and the designer.
find_library(WX_ZINT_LIBRARY NAMES zint REQUIRED)
find_path(WX_ZINT_INCLUDE_DIR zint.h REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)

set(wx_report_engine_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(wx_report_engine STATIC
    ${wx_report_engine_dir}/report_template.cpp
    ${wx_report_engine_dir}/report_template_xml.cpp
    ${wx_report_engine_dir}/report_data_source.cpp
    ${wx_report_engine_dir}/client_dataset_source.cpp
    ${wx_report_engine_dir}/value_format.cpp
    ${wx_report_engine_dir}/expression.cpp
    ${wx_report_engine_dir}/page_list.cpp
    ${wx_report_engine_dir}/text_metrics.cpp
    ${wx_report_engine_dir}/barcode.cpp
    ${wx_report_engine_dir}/layout_engine.cpp
    ${wx_report_engine_dir}/page_painter.cpp
    ${wx_report_engine_dir}/report_output.cpp
    ${wx_report_engine_dir}/xlsx_export.cpp
    ${wx_report_engine_dir}/report.cpp
    ${wx_report_engine_dir}/preview/preview_dialog.cpp
    ${wx_report_engine_dir}/designer/design_items.cpp
    ${wx_report_engine_dir}/designer/report_designer.cpp
)
target_include_directories(wx_report_engine PUBLIC ${CMAKE_CURRENT_LIST_DIR}/.. PRIVATE ${WX_ZINT_INCLUDE_DIR})
target_link_libraries(wx_report_engine
    PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport wx_common
    PRIVATE ${WX_ZINT_LIBRARY} PkgConfig::XLSXWRITER)
wx_use_pch(wx_report_engine)
