# Slide-in notices of the start-up reminders.
add_library(wx_notices STATIC ${CMAKE_CURRENT_LIST_DIR}/notices.cpp ${CMAKE_CURRENT_LIST_DIR}/notices.h)
target_include_directories(wx_notices PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(wx_notices PUBLIC Qt6::Widgets)
wx_use_pch(wx_notices)
