# The raw printer layer: byte sinks, the CUPS raw job, the GBK text routine and the fakes for tests.
find_package(Cups REQUIRED)

add_library(wx_raw_printer STATIC
    ${CMAKE_CURRENT_LIST_DIR}/gbk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory_sink.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_sink.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cups_spooler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory_spooler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/raw_printer.cpp
)
target_include_directories(wx_raw_printer PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(wx_raw_printer PUBLIC Qt6::Core Qt6::Gui wx_common PRIVATE Cups::Cups)
wx_use_pch(wx_raw_printer)
