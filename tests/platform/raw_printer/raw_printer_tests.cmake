wx_add_test(NAME raw_printer_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/gbk_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/sinks_test.cpp
    LIBS wx_raw_printer)

# Starts a private cupsd on a loopback port; skips itself where that is not possible.
find_package(Cups REQUIRED)
wx_add_test(NAME raw_printer_cups_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/cups_integration_test.cpp
        ${PROJECT_SOURCE_DIR}/tests/client/receipt/receipt_test_support.cpp
    LIBS wx_receipt Cups::Cups)
target_include_directories(raw_printer_cups_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/client/receipt)
target_compile_definitions(raw_printer_cups_tests PRIVATE
    RECEIPT_FIXTURES="${PROJECT_SOURCE_DIR}/tests/client/receipt/fixtures")
