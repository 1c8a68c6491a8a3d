# The screen kit: form rows, button rows with function keys and grid columns, so that a screen is
# mostly a declaration of its controls.
add_library(wx_client_kit STATIC
    ${CMAKE_CURRENT_LIST_DIR}/form_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_buttons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grid_columns.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rows_to_tree_drop.cpp
)
target_include_directories(wx_client_kit PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_client_kit PUBLIC wx_client_grids Qt6::Widgets)
wx_use_pch(wx_client_kit)
