wx_add_test(NAME labels_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/labels_test.cpp LIBS wx_labels Qt6::Gui)
