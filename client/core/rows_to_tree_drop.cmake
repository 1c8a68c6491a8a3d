# Dragging grid rows onto a category tree, part of the screen kit.
target_sources(wx_client_kit PRIVATE ${CMAKE_CURRENT_LIST_DIR}/rows_to_tree_drop.cpp)
