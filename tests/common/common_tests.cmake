wx_add_test(NAME common_values_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/currency_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sql_literal_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/method_catalogue_test.cpp
    LIBS wx_common)
wx_add_test(NAME common_packet_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_packet_test.cpp LIBS wx_common)
wx_add_test(NAME common_dataset_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/client_dataset_test.cpp LIBS wx_common)
wx_add_test(NAME common_wire_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/wire_codec_test.cpp LIBS wx_common)
wx_add_test(NAME common_wire_fuzz_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/wire_fuzz_test.cpp LIBS wx_common)
target_link_libraries(common_dataset_test PRIVATE Qt6::Test)
