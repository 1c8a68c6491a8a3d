add_executable(printing_screens_tests ${CMAKE_CURRENT_LIST_DIR}/tf_report_test.cpp)
target_link_libraries(printing_screens_tests PRIVATE wx_printing_screens GTest::gtest)
wx_use_pch(printing_screens_tests)
add_test(NAME printing_screens_tests COMMAND printing_screens_tests)
set_tests_properties(printing_screens_tests PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;WX_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT 120)
