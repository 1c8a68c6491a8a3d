# The member-card password table, part of the account-set schema (migration 3), added once the
# schema library of this folder exists (a deferred call reads the variable when it runs). The
# migration hashes the passwords that older sets kept in the clear, so the library needs the
# password hash as well; its symbols are the ones the server library carries, and a link pulls
# only one of the two copies.
set(wx_member_secret_sources ${CMAKE_CURRENT_LIST_DIR}/member_secret_table.cpp
    ${PROJECT_SOURCE_DIR}/server/password_hash.cpp)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server_schema PRIVATE
    ${wx_member_secret_sources})
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_link_libraries wx_server_schema PRIVATE
    OpenSSL::Crypto)
