# The finance checks that need no window and no server.
wx_add_test(NAME client_finance_logic
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/amount_key_filter_test.cpp ${CMAKE_CURRENT_LIST_DIR}/owner_sms_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/shift_statement_test.cpp
    LIBS wx_finance_logic)
