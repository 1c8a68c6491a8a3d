# The SMS gateway account table, part of the account-set schema (migration 6). The migration seals
# the password that older sets kept in SMS_SYS, so the schema links the sealing routine.
target_sources(wx_server_schema PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sms_secret_table.cpp)
target_link_libraries(wx_server_schema PRIVATE wx_secret_box)
