wx_add_test(NAME receipt_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/receipt_test_support.cpp
        ${CMAKE_CURRENT_LIST_DIR}/picture_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/receipt_blocks_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/print_record_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/top_up_receipt_test.cpp
    LIBS wx_receipt Qt6::Gui)
target_compile_definitions(receipt_tests PRIVATE RECEIPT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
