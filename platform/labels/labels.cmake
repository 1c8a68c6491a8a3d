# Barcode labels on the report engine: the label source, layout of a run, sheet pictures.
add_library(wx_labels STATIC ${CMAKE_CURRENT_LIST_DIR}/label_report.cpp)
target_include_directories(wx_labels PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(wx_labels PUBLIC wx_report_engine Qt6::Gui)
wx_use_pch(wx_labels)
