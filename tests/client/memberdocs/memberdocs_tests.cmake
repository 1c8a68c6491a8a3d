# Member documents against the real server, and the receipt settings dialogs.
if(TARGET Pelund_Wx_Server)
    wx_add_test(NAME client_memberdocs
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/memberdocs_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../print/pdf_capture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/member_documents_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/receipt_settings_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/labels_screen_test.cpp
        LIBS wx_member_docs wx_label_screens wx_printing_screens wx_client_test_support wx_raw_printer Qt6::Test)
    target_include_directories(client_memberdocs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../print)
    target_compile_definitions(client_memberdocs PRIVATE WX_REPORT_FOLDER="${CMAKE_SOURCE_DIR}/report")
    add_dependencies(client_memberdocs Pelund_Wx_Server)
endif()
