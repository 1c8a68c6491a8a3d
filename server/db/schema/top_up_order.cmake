# The order of the member-card top-up records among the money rows of their account (migration 7).
target_sources(wx_server_schema PRIVATE ${CMAKE_CURRENT_LIST_DIR}/top_up_order.cpp)
