# The settings secrets table, part of the account-set schema (migration 7). The migration seals
# the values that older sets kept in Qcdzda and Sys_Setup, so the schema links the sealing routine.
target_sources(wx_server_schema PRIVATE ${CMAKE_CURRENT_LIST_DIR}/settings_secret_table.cpp)
target_link_libraries(wx_server_schema PRIVATE wx_secret_box)
