// The login: the dialog, registering the login on the server and ending it when the program closes,
// and loading the operator's rights, branch and warehouses into the login-state globals.
#include "base/TDM.h"
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "shell/TF_Login.h"
#include "shell/TForm1.h"
#include "transport/TServerMethods1Client.h"

#include <QDateTime>
#include <QLabel>
#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

namespace {

constexpr int clientVersion = 50;
constexpr int adminRightsLength = 65;

// czydl's second success value: the server has something to tell the operator first.
constexpr int acceptedWithNotice = 5;

const char *const rightsColumns[] = {"U_Setup", "U_Purchase", "U_Sale",   "U_Wx", "U_Kc",
                                     "U_Money", "U_Other",    "U_Member", "U_mr"};

} // namespace

bool U_Login(int zt)
{
    TF_Login dialog;
    dialog.setTag(zt);
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        // At the shift hand-over the previous operator simply stays logged in.
        if (zt == 0) {
            endLogin(); // at the account-set switch the previous set's login is still open
            core::dialogs().endProgram();
        }
        return false;
    }
    if (Form1) {
        Form1->RzStatusPane1->setText(u"当前操作员："_s + U_Name);
        Form1->RzStatusPane4->setText(u"所属分店："_s + Chain_Name);
    }
    return true;
}

bool Czy_dl(const QString &operatorName)
{
    const std::optional<int> status = core::callStatus([&](TServerMethods1Client &server) {
        return server.czydl(Client_Database, Result_Str, operatorName, sGUID, clientVersion);
    });
    if (!status) {
        return false;
    }
    if (*status == 0) {
        return true;
    }
    core::dialogs().plain(core::prefix::login + Result_Str);
    return *status == acceptedWithNotice;
}

void endLogin()
{
    // One attempt on the open connection, not the call convention: its reconnect would only delay
    // the closing program when the server is gone.
    if (U_Name.isEmpty() || !_Server) {
        return;
    }
    try {
        _Server->End_Login(Result_Str);
    } catch (const transport::TransportError &) {
    }
}

void Set_Czy_Qx()
{
    ClientDataSet &row = *DM->CDS_Czy;
    const QString name = row.FieldByName(u"U_Name").asString();
    auto column = [&](const char *field) {
        const std::optional<Field> f = row.FindField(QString::fromLatin1(field));
        return f ? f->asString() : QString();
    };
    if (name != u"admin"_s) {
        for (int g = 0; g < 9; ++g) {
            Qx[g + 1] = column(rightsColumns[g]);
        }
        Qx[10].clear();
        Uses_ID = column("id");
        Ht_Myyg = column("Ht_Myyg");
    } else {
        for (int g = 1; g <= 10; ++g) {
            Qx[g] = QString(adminRightsLength, u'1');
        }
        Uses_ID = u"01"_s;
        Ht_Myyg.clear();
    }
    Chain_ID = column("Chain_ID");
    Chain_Name = column("Chain_Name");
}

void Get_Ware()
{
    ClientDataSet wares;
    if (!Select_SQL(u"select w_name from U_Ware where u_name = "_s + sql::quoted(U_Name), wares)) {
        return;
    }
    Ware_Name.clear();
    for (wares.First(); !wares.Eof(); wares.Next()) {
        Ware_Name << wares.FieldByName(u"w_name").asString();
    }
}

} // namespace U_Public
