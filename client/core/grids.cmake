# The grid of every screen: DataGrid over a ClientDataSet, footers, saved layouts, the column
# chooser, spreadsheet export and printing.
set(wx_grids_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(wx_client_grids STATIC
    ${wx_grids_dir}/dataset_model.cpp
    ${wx_grids_dir}/data_grid.cpp
    ${wx_grids_dir}/grid_cells.cpp
    ${wx_grids_dir}/grid_footer.cpp
    ${wx_grids_dir}/grid_layout.cpp
    ${wx_grids_dir}/grid_export.cpp
    ${wx_grids_dir}/grid_printer.cpp
    ${wx_grids_dir}/TF_SeTtitle.cpp
    ${wx_grids_dir}/U_Public_grid.cpp
)
target_include_directories(wx_client_grids PUBLIC ${wx_grids_dir})
target_link_libraries(wx_client_grids PUBLIC wx_common wx_client_core Qt6::Widgets Qt6::PrintSupport
    PRIVATE wx_spreadsheet_writer)
wx_use_pch(wx_client_grids)
