# The main window's parts: hub pages, main menu, tabbed screens, screen openers, shop settings and
# the look. They join the client's core library, where the main window itself is built, and bring
# the lookup, grid and routine libraries the main window calls.
set(wx_mainwindow_dir ${CMAKE_CURRENT_LIST_DIR})
set(wx_style_dir ${CMAKE_CURRENT_LIST_DIR}/../style)
target_sources(wx_client_core PRIVATE
    ${wx_mainwindow_dir}/U_Public_settings.cpp
    ${wx_mainwindow_dir}/U_Public_tabs.cpp
    ${wx_mainwindow_dir}/screen_openers.cpp
    ${wx_mainwindow_dir}/main_menu.cpp
    ${wx_mainwindow_dir}/hubs/hub_frame.cpp
    ${wx_mainwindow_dir}/hubs/hub_layout.cpp
    ${wx_mainwindow_dir}/hubs/TF_Purchase.cpp
    ${wx_mainwindow_dir}/hubs/TF_Sale.cpp
    ${wx_mainwindow_dir}/hubs/TF_wx.cpp
    ${wx_mainwindow_dir}/hubs/TF_Mr.cpp
    ${wx_mainwindow_dir}/hubs/TF_KC.cpp
    ${wx_mainwindow_dir}/hubs/TF_hygl.cpp
    ${wx_mainwindow_dir}/hubs/TF_Money.cpp
    ${wx_mainwindow_dir}/hubs/TF_Setup.cpp
    ${wx_style_dir}/app_style.cpp
)
target_include_directories(wx_client_core PUBLIC ${wx_mainwindow_dir}/hubs ${wx_style_dir})
qt_add_resources(wx_client_core wx_style PREFIX /style BASE ${wx_style_dir} FILES ${wx_style_dir}/wx.qss)
# The lookup and grid libraries link the core themselves; CMake repeats static libraries of such a
# cycle on the link line.
target_link_libraries(wx_client_core PUBLIC wx_client_lookups wx_client_grids wx_client_routines)
