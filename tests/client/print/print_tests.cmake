# The print routines: routing, line queries and the field tables alone, and every reprint against
# bills saved in a real account set, printed to PDF and read back with pdftotext.
set(wx_print_tests_dir ${CMAKE_CURRENT_LIST_DIR})
wx_add_test(NAME print_routing_tests
    SOURCES ${wx_print_tests_dir}/routing_test.cpp ${wx_print_tests_dir}/record_fields_test.cpp
    LIBS wx_print_routines)
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME print_reprint_tests
        SOURCES
            ${wx_print_tests_dir}/pdf_capture.cpp
            ${wx_print_tests_dir}/print_fixture.cpp
            ${wx_print_tests_dir}/reprint_test.cpp
        LIBS wx_print_routines wx_client_test_support wx_client_test_main Qt6::Sql)
    add_dependencies(print_reprint_tests Pelund_Wx_Server)
endif()
