# The report and label templates ship beside the program, where the print routines look for them.
foreach(dir report BarCode)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir})
        add_custom_command(TARGET wx_client POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/${dir} $<TARGET_FILE_DIR:wx_client>/${dir}
            VERBATIM)
    endif()
endforeach()
