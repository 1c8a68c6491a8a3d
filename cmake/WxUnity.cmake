# Unity builds: each target compiles its sources in batches, one unit per batch, so that the Qt,
# GoogleTest and project headers are parsed and their inline code generated once per batch instead
# of once per file. Names local to a file (anonymous namespaces, static functions) share the batch
# with the other files' names: a file whose names clash with another's is listed in
# WX_UNITY_SEPARATE and compiled on its own.
option(WX_UNITY_BUILD "Compile each target's sources in batches" ON)
set(WX_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")
set(CMAKE_UNITY_BUILD ${WX_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${WX_UNITY_BATCH_SIZE})

# Targets compiled file by file: by custom their files repeat the same local names (a screen's
# settings section and right, its control helpers; a method's field widths and checks), so a batch
# would clash, and so would the next file added.
set(WX_UNITY_OFF
    wx_client_repair
    wx_inventory
    wx_master_data
    wx_member_docs
    wx_client_member_counter
    wx_member_money
    wx_client_member_consumption
    wx_members
    wx_pickers
    wx_purchasing
    wx_purchasing_logic
    wx_reports
    wx_sales
    wx_sales_logic
    wx_server_methods
)

# Sources, relative to the top folder, kept out of their target's batches.
set(WX_UNITY_SEPARATE
    platform/spreadsheet/xlsx_writer.cpp
    server/db/schema/member_tables.cpp
    server/posting/member_packages.cpp
    server/posting/settlement_voucher.cpp
    server/posting/voucher_deletion.cpp
    tests/client/inventory/stock_bill_queries_test.cpp
    tests/client/purchasing/purchase_query_test.cpp
    tests/client/sales/sale_save_test.cpp
    tests/platform/report_engine/designer_test.cpp
    tests/server/session_test.cpp
)

# Turns unity off on WX_UNITY_OFF and, on the other unity targets, marks the sources of
# WX_UNITY_SEPARATE.
function(wx_apply_unity_exceptions targets)
    set(separate "")
    foreach(file IN LISTS WX_UNITY_SEPARATE)
        list(APPEND separate ${PROJECT_SOURCE_DIR}/${file})
    endforeach()
    foreach(target IN LISTS WX_UNITY_OFF)
        set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
    endforeach()
    foreach(target IN LISTS targets)
        get_target_property(unity ${target} UNITY_BUILD)
        if(NOT unity)
            continue()
        endif()
        # In a batch every file is an included one, so GCC takes each type in an anonymous
        # namespace that a named type uses (a test fixture under TEST_F) for a header's mistake.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        wx_source_paths(${target} paths)
        foreach(path IN LISTS paths)
            if(path IN_LIST separate)
                set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endforeach()
    endforeach()
endfunction()
