wx_add_test(NAME printing_screens_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tf_report_test.cpp
    LIBS wx_printing_screens wx_client_test_main)
