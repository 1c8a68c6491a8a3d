// The connection to the application server: the client id, opening it at start-up with the
// server-address dialog, and the silent reconnect before every call.
#include "base/TDM.h"
#include "base/TF_Set_Data.h"
#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "transport/TServerMethods1Client.h"

#include <QDialog>
#include <QLineEdit>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

namespace {

// Shows the server-address dialog; false when it closed without a successful save, which ends the
// program.
bool askForAddress(const QString &host, const QString &port, QString *newHost, QString *newPort)
{
    TF_Set_Data dialog;
    dialog.Edit1->setText(host);
    dialog.Edit2->setText(port);
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        core::dialogs().endProgram();
        return false;
    }
    *newHost = dialog.Edit1->text().trimmed();
    *newPort = dialog.Edit2->text().trimmed();
    return true;
}

// Opens DM->Con1 anew at its current address and puts the proxy on it; false, with the connection
// and the proxy gone, when the server cannot be reached.
bool reopen()
{
    DM->Con1.Close();
    _Server.reset();
    try {
        DM->Con1.Open();
        _Server = std::make_unique<TServerMethods1Client>(DM->Con1.transport());
        return true;
    } catch (const core::ClientError &) {
    } catch (const transport::TransportError &) {
    }
    return false;
}

} // namespace

void GetGUID()
{
    sGUID = u"tamrix-"_s + QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

void LinkData(const QString &sname, const QString &sport)
{
    GetGUID();
    QString host = sname.trimmed();
    QString port = sport.trimmed();
    if (host.isEmpty()) {
        // Nothing saved yet: offer the installation's default address. The dialog only returns with
        // OK after a successful test, whose connection stays open.
        askForAddress(core::defaultServerName(), port, &host, &port);
        return;
    }
    if (port.isEmpty()) {
        port = u"8080"_s;
    }
    while (!Load_Server(host, port)) {
        if (!askForAddress(host, port, &host, &port)) {
            return;
        }
    }
}

bool Load_Server(const QString &HostName, const QString &port)
{
    if (!DM) {
        return false;
    }
    DM->Con1.HostName = HostName;
    DM->Con1.port = port;
    DM->Con1.DSAuthenticationUser = sGUID;
    return reopen();
}

bool Test_Net()
{
    if (_Server) {
        try {
            _Server->EchoString(QString());
            return true;
        } catch (const transport::TransportError &) {
        }
    }
    return DM && reopen();
}

} // namespace U_Public
