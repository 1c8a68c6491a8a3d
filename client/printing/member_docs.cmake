# The member documents (template forms and 58 mm receipts) and the receipt settings dialogs.
find_package(Cups REQUIRED)
set(wx_member_docs_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(wx_member_docs STATIC
    ${wx_member_docs_dir}/member_doc_data.cpp
    ${wx_member_docs_dir}/U_Print_member.cpp
    ${wx_member_docs_dir}/U_Print_member_58.cpp
    ${wx_member_docs_dir}/printer_list.cpp
    ${wx_member_docs_dir}/TF_Print_Set.cpp
    ${wx_member_docs_dir}/TF_Print_Setup.cpp
)
target_include_directories(wx_member_docs PUBLIC ${wx_member_docs_dir})
target_link_libraries(wx_member_docs
    PUBLIC wx_receipt wx_print_routines wx_client_core wx_common
    PRIVATE wx_client_lookups wx_raw_printer Cups::Cups)
wx_use_pch(wx_member_docs)

# The barcode labels: the label list, the label screen and its dialogs.
add_library(wx_label_screens STATIC
    ${wx_member_docs_dir}/U_Public_labels.cpp
    ${wx_member_docs_dir}/TF_TM_SL.cpp
    ${wx_member_docs_dir}/TF_TM_SetReport.cpp
    ${wx_member_docs_dir}/TF_Set_BarCode.cpp
)
target_include_directories(wx_label_screens PUBLIC ${wx_member_docs_dir})
target_link_libraries(wx_label_screens
    PUBLIC wx_labels wx_client_core wx_client_grids wx_common
    PRIVATE wx_client_lookups)
wx_use_pch(wx_label_screens)
