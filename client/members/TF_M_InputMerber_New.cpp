/*
 * Turns the rows of a spreadsheet into member saves on top of the general import dialog. The base
 * dialog gets the field labels and asks for a preset column mapping and then for an entry per row.
 * An entry pairs the member's name with a function that sends that one row through Update_hyxx, so
 * reading a row and saving it are separate steps.
 */
#include "members/TF_M_InputMerber_New.h"

#include "base/U_Public.h"
#include "base/server_call.h"
#include "members/member_import.h"
#include "transport/TServerMethods1Client.h"

#include <QStackedWidget>

using namespace Qt::Literals::StringLiterals;

TF_M_InputMerber_New::TF_M_InputMerber_New(QWidget *parent)
    : kit::SheetImportDialog(parent, {u"会员"_s, members::memberImportLabels(), false})
{
    setObjectName(u"F_M_InputMerber_New"_s);
    setWindowTitle(u"导入会员信息"_s);
    PageControl1 = pages();
    PageControl1->setObjectName(u"PageControl1"_s);
}

QList<int> TF_M_InputMerber_New::presetMapping(const QStringList &headers) const
{
    return members::presetMemberMapping(headers);
}

std::optional<kit::SheetImportDialog::Entry> TF_M_InputMerber_New::rowEntry(const CellReader &cell, int row) const
{
    std::optional<members::MemberImportRow> entry =
        members::memberImportRow(cell, row, index_t, U_Public::U_Name, U_Public::Chain_ID);
    if (!entry) {
        return std::nullopt; // the table ends at the first row without a member number
    }
    // The packets are copied into the function, since it is returned to the caller and may run
    // after the local entry is gone.
    const VariantValue member = entry->member;
    const VariantValue vehicles = entry->vehicles;
    return Entry{entry->name, [member, vehicles] {
                     return core::callQuietly([&](TServerMethods1Client &server) {
                         return server.Update_hyxx(U_Public::Client_Database, U_Public::Result_Str, member, vehicles,
                                                   0);
                     });
                 }};
}
