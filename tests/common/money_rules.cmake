wx_add_test(NAME common_money_rules_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/money_rules_test.cpp LIBS wx_common)
