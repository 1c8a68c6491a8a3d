wx_add_test(NAME spreadsheet_reader_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/spreadsheet_reader_test.cpp
    LIBS wx_spreadsheet_reader wx_spreadsheet_writer)
target_compile_definitions(spreadsheet_reader_tests PRIVATE
    SPREADSHEET_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
