find_package(PkgConfig REQUIRED)
pkg_check_modules(WX_TEST_PCSCLITE REQUIRED IMPORTED_TARGET libpcsclite)

wx_add_test(NAME card_reader_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/card_commands_test.cpp
    LIBS wx_card_reader PkgConfig::WX_TEST_PCSCLITE)

# Starts a private pcscd with the virtual reader driver; skips itself where that is not possible.
wx_add_test(NAME card_reader_pcscd_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/pcsc_end_to_end_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/private_pcscd.cpp
        ${CMAKE_CURRENT_LIST_DIR}/virtual_card.cpp
    LIBS wx_card_reader wx_client_routines PkgConfig::WX_TEST_PCSCLITE)
