set(wx_report_tests_dir ${CMAKE_CURRENT_LIST_DIR})
wx_add_test(NAME report_engine_tests
    SOURCES
        ${wx_report_tests_dir}/test_main.cpp
        ${wx_report_tests_dir}/golden_test.cpp
        ${wx_report_tests_dir}/value_format_test.cpp
        ${wx_report_tests_dir}/template_test.cpp
        ${wx_report_tests_dir}/output_test.cpp
        ${wx_report_tests_dir}/shipped_templates_test.cpp
        ${wx_report_tests_dir}/designer_test.cpp
        ${wx_report_tests_dir}/dataset_source_test.cpp
    LIBS wx_report_engine Qt6::Test)
target_compile_definitions(report_engine_tests PRIVATE WX_REPORT_TESTS_DIR="${wx_report_tests_dir}"
    WX_REPORT_TEMPLATES_DIR="${PROJECT_SOURCE_DIR}/report")
