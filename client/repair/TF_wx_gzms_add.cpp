/*
 * Lets the user add or change one fault description: the base dialog is set up for the Faults
 * kind, and write sends old and new text to Save_Gzms.
 */
#include "repair/TF_wx_gzms_add.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

using namespace Qt::Literals::StringLiterals;

TF_wx_gzms_add::TF_wx_gzms_add(QWidget *parent)
    : repair::CodeEntryDialog(repair::CodeKind::Faults, u"F_wx_gzms_add"_s, nullptr, parent)
{
}

bool TF_wx_gzms_add::write(const QString &old, const QString &text)
{
    return core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Save_Gzms(U_Public::Client_Database, U_Public::Result_Str, old, text);
    });
}
