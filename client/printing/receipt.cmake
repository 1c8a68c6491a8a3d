# The raw 58 mm receipt: the blocks of U_Print, the layout records, the top-up receipt and the
# receipt pictures. No dependency on other client code: settings paths, print records and the
# spooler come in as parameters.
add_library(wx_receipt STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ini_section.cpp
    ${CMAKE_CURRENT_LIST_DIR}/receipt_job.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrintBmp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/U_Print_receipt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/U_Print_hycz.cpp
)
target_include_directories(wx_receipt PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_receipt PUBLIC wx_raw_printer wx_common Qt6::Core Qt6::Gui)
wx_use_pch(wx_receipt)
