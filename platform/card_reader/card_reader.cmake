find_package(PkgConfig REQUIRED)
pkg_check_modules(PCSCLITE REQUIRED IMPORTED_TARGET libpcsclite)

add_library(wx_card_reader STATIC
    ${CMAKE_CURRENT_LIST_DIR}/card_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_reader.h
    ${CMAKE_CURRENT_LIST_DIR}/card_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_commands.h
    ${CMAKE_CURRENT_LIST_DIR}/fake_card_reader.h
    ${CMAKE_CURRENT_LIST_DIR}/pcsc_card_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pcsc_card_reader.h
)
target_include_directories(wx_card_reader PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(wx_card_reader PUBLIC Qt6::Core PRIVATE PkgConfig::PCSCLITE)
wx_use_pch(wx_card_reader)
