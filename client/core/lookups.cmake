# The client's lookup routines: combo loaders and lookup lists, member prices and the member-card
# password dialog, and the category trees.
set(wx_lookups_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(wx_client_lookups STATIC
    ${wx_lookups_dir}/U_Public_lookups.cpp
    ${wx_lookups_dir}/U_Public_member.cpp
    ${wx_lookups_dir}/U_Public_trees.cpp
    ${wx_lookups_dir}/category_tree_editing.cpp
    ${wx_lookups_dir}/TF_M_Pass.cpp
    ${wx_lookups_dir}/SystemCell.cpp
)
target_include_directories(wx_client_lookups PUBLIC ${wx_lookups_dir})
target_link_libraries(wx_client_lookups PUBLIC wx_client_core wx_common Qt6::Widgets)
wx_use_pch(wx_client_lookups)
