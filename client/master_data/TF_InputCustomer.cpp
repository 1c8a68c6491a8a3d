/*
 * Supplies the customer-specific parts of the general sheet import dialog: the field labels, the
 * preset mapping of columns, and the conversion of one sheet row into a name and a save action.
 * The base dialog calls the two overrides, and master_data does the parsing.
 */
#include "master_data/TF_InputCustomer.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "master_data/customer_import.h"
#include "transport/TServerMethods1Client.h"

using namespace Qt::Literals::StringLiterals;

TF_InputCustomer::TF_InputCustomer(QWidget *parent)
    : kit::SheetImportDialog(parent, {u"客户"_s, master_data::customerImportLabels(), true})
{
    setObjectName(u"F_InputCustomer"_s);
    setWindowTitle(u"导入客户信息"_s);
    Notebook1 = pages();
}

QList<int> TF_InputCustomer::presetMapping(const QStringList &headers) const
{
    return master_data::presetImportMapping(headers);
}

std::optional<kit::SheetImportDialog::Entry> TF_InputCustomer::rowEntry(const CellReader &cell, int row) const
{
    std::optional<master_data::CustomerImportRow> entry =
        master_data::customerImportRow(cell, row, index_t, U_Public::U_Name, U_Public::Chain_ID);
    if (!entry) {
        return std::nullopt; // the table ends at the first row without a customer code
    }
    const VariantValue customer = entry->customer;
    const VariantValue vehicles = entry->vehicles;
    // The action may run after this method has returned, when entry no longer exists, so it
    // captures the two packets by value.
    return Entry{entry->name, [customer, vehicles] {
                     return core::callQuietly([&](TServerMethods1Client &server) {
                         return server.Update_Khxx(U_Public::Client_Database, U_Public::Result_Str, customer, vehicles,
                                                   0);
                     });
                 }};
}
