# The official-account secret table, part of the account-set schema (migration 7). The migration
# seals a secret that older sets kept in the WeChat row, so the schema links the sealing routine.
target_sources(wx_server_schema PRIVATE ${CMAKE_CURRENT_LIST_DIR}/wechat_secret_table.cpp)
target_link_libraries(wx_server_schema PRIVATE wx_secret_box)
