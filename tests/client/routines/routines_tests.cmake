set(wx_routines_tests_dir ${CMAKE_CURRENT_LIST_DIR})
wx_add_test(NAME routines_tests
    SOURCES
        ${wx_routines_tests_dir}/calendar_test.cpp
        ${wx_routines_tests_dir}/card_reading_test.cpp
        ${wx_routines_tests_dir}/dates_test.cpp
        ${wx_routines_tests_dir}/picture_test.cpp
        ${wx_routines_tests_dir}/pinyin_test.cpp
        ${wx_routines_tests_dir}/scramble_test.cpp
        ${wx_routines_tests_dir}/upper_money_test.cpp
    LIBS wx_client_routines wx_client_test_main Qt6::Test)
