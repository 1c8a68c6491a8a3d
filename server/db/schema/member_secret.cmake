# The member-card password table, part of the account-set schema (migration 3). The migration
# hashes the passwords that older sets kept in the clear, so the schema links the password hash.
target_sources(wx_server_schema PRIVATE ${CMAKE_CURRENT_LIST_DIR}/member_secret_table.cpp)
target_link_libraries(wx_server_schema PRIVATE wx_password_hash)
