// Choosing the account set: automatic at start-up when the choice is clear, otherwise TF_Account.
#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "shell/TF_Account.h"
#include "shell/TForm1.h"
#include "transport/TServerMethods1Client.h"

#include <QLabel>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

namespace {

// Reads the row under the cursor, so the caller must have put it on the chosen account set.
// Client_Database is the name Czy_dl later sends with the login. The pane is set only once the
// main window exists.
void take(ClientDataSet &sets)
{
    Client_Database = sets.FieldByName(u"S_Name").asString();
    if (Form1) {
        Form1->RzStatusPane2->setText(u"当前账套："_s + sets.FieldByName(u"DB_Name").asString());
    }
}

} // namespace

// With zt 0 the choice can be automatic: a single row is taken at once, otherwise the first row
// whose db_zt is 1. Any other zt goes straight to the dialog, even for a single row.
bool Select_Account(int zt)
{
    VariantValue v1;
    if (!core::callServer(core::prefix::standard,
                          [&](TServerMethods1Client &server) { return server.Get_Account(Result_Str, v1); })) {
        return false;
    }
    ClientDataSet sets;
    if (DataPacket *rows = std::get_if<DataPacket>(&v1)) {
        sets.loadPacket(std::move(*rows));
    } else {
        // A result without a packet leaves zero rows and no fields, so both automatic choices fail
        // and the dialog opens on an empty list.
        sets.createDataSet({});
    }
    sets.First();
    if (zt == 0) {
        if (sets.RecordCount() == 1) {
            take(sets);
            return true;
        }
        if (sets.FindField(u"db_zt")) {
            for (sets.First(); !sets.Eof(); sets.Next()) {
                if (sets.FieldByName(u"db_zt").asInteger() == 1) {
                    take(sets);
                    return true;
                }
            }
            // The search ran to the end, so the dialog would otherwise start past the last row.
            sets.First();
        }
    }
    TF_Account dialog(sets);
    dialog.setTag(zt);
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        // Cancelling ends the program only for zt 0. In both cases Client_Database and the status
        // pane keep their values.
        if (zt == 0) {
            core::dialogs().endProgram();
        }
        return false;
    }
    take(sets); // the dialog leaves the cursor on the chosen row
    return true;
}

} // namespace U_Public
