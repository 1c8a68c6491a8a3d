# The client's pure core routines: text dates and date presets, the lunar calendar, the card-password
# scramble and card reading, amounts in capitals and the part picture window.
set(wx_routines_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(wx_client_routines STATIC
    ${wx_routines_dir}/Calendar.cpp
    ${wx_routines_dir}/DES.cpp
    ${wx_routines_dir}/TF_Image.cpp
    ${wx_routines_dir}/U_Public_card.cpp
    ${wx_routines_dir}/U_Public_dates.cpp
    ${wx_routines_dir}/U_Public_image.cpp
    ${wx_routines_dir}/U_Public_money.cpp
    ${wx_routines_dir}/ic_settings.cpp
    ${wx_routines_dir}/generated/lunar_table.cpp
)
target_include_directories(wx_client_routines PUBLIC ${wx_routines_dir})
target_link_libraries(wx_client_routines PUBLIC wx_common wx_card_reader Qt6::Core Qt6::Gui Qt6::Widgets)
wx_use_pch(wx_client_routines)
