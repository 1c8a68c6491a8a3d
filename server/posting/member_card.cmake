# Member cards' money and points in the posting core (member_card.h).
set(wx_member_card_posting_sources ${CMAKE_CURRENT_LIST_DIR}/member_card.cpp)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/server CALL target_sources wx_server_posting PRIVATE
    ${wx_member_card_posting_sources})
