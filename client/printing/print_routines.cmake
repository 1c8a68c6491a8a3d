# The bills and vouchers printed from report templates: U_Print's template and reprint routines,
# the print records and the company variables of the templates.
set(wx_print_routines_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(wx_print_routines STATIC
    ${wx_print_routines_dir}/U_Print.cpp
    ${wx_print_routines_dir}/U_Print_sql.cpp
    ${wx_print_routines_dir}/U_Print_trade.cpp
    ${wx_print_routines_dir}/U_Print_stock.cpp
    ${wx_print_routines_dir}/U_Print_repair.cpp
    ${wx_print_routines_dir}/../core/U_Public_report.cpp
)
target_include_directories(wx_print_routines PUBLIC ${wx_print_routines_dir})
target_link_libraries(wx_print_routines
    PUBLIC wx_report_engine wx_common wx_client_core
    PRIVATE wx_client_lookups wx_client_routines)
wx_use_pch(wx_print_routines)
