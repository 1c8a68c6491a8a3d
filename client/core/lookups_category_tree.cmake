# In-place editing of a category tree, beside the category trees of the lookup routines (this
# fragment follows lookups.cmake, which defines the library).
target_sources(wx_client_lookups PRIVATE ${CMAKE_CURRENT_LIST_DIR}/category_tree_editing.cpp)
