# The printing screens that the main window opens, and their registration.
add_library(wx_printing_screens STATIC
    ${CMAKE_CURRENT_LIST_DIR}/TF_Report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printing_screens.cpp)
target_include_directories(wx_printing_screens PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_printing_screens PUBLIC wx_label_screens wx_print_routines wx_report_engine wx_client_core)
wx_use_pch(wx_printing_screens)
target_link_libraries(wx_client PRIVATE wx_printing_screens)
