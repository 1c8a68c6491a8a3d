# The client's core (start-up, connection, call convention, account sets, login) and the program.
add_library(wx_client_core STATIC
    core/application.cpp
    core/birthday_job.cpp
    core/client_settings.cpp
    core/date_formats.cpp
    core/dialogs.cpp
    core/row_reader.cpp
    core/server_call.cpp
    core/server_connection.cpp
    core/single_instance.cpp
    core/TDM.cpp
    core/U_Public.cpp
    core/U_Public_account.cpp
    core/U_Public_calls.cpp
    core/query.cpp
    core/U_Public_connection.cpp
    core/U_Public_login.cpp
    core/U_Public_startup.cpp
    core/TF_Account.cpp
    core/TF_ChangePassword.cpp
    core/TF_Login.cpp
    core/TF_Popedom.cpp
    core/TF_Set_Data.cpp
    core/TF_Welcome.cpp
    core/TForm1.cpp
)
target_include_directories(wx_client_core PUBLIC ${CMAKE_CURRENT_LIST_DIR}/core)
target_link_libraries(wx_client_core PUBLIC wx_proxy wx_common Qt6::Widgets)
wx_use_pch(wx_client_core)

add_executable(wx_client ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(wx_client PRIVATE wx_client_core)
wx_use_pch(wx_client)
