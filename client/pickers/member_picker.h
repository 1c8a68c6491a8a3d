// The member pickers "选择会员": the query of the general picker over the usable members and the
// chosen row as the bill screens read it, and the query of the counter's drop-down picker. No
// widgets.
#pragma once

#include <QString>
#include <client_dataset.h>
#include <currency.h>

namespace pickers {

// The usable members (M_State 0) with their type's parts and repair rates; the search text matches
// card, name, short code, phone, plate or inner ID-card number; an empty type lists every type.
QString memberPickerSql(const QString &search, const QString &type);
// The drop-down picker's query: `allMembers` (the shared member query) alone for an empty text,
// otherwise narrowed to card, name, short code or plate containing the text.
QString dropDownMembersSql(const QString &allMembers, const QString &search);

// The current row of a list queried by memberPickerSql, every column the openers read.
struct ChosenMember
{
    QString card; // M_ID
    QString name;
    QString tel;
    QString type;
    double partsRate = 1; // dzl of the member's type
    double itemsRate = 1; // Dzl_Wx
    qint64 points = 0;
    Currency balance; // M_Money
};
ChosenMember chosenMember(ClientDataSet &rows);

} // namespace pickers
