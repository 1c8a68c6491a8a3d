// The supplier picker "选择供货商": its query over the active suppliers, the chosen row and when
// the opening debt of a supplier may still change. No widgets.
#pragma once

#include <QString>
#include <client_dataset.h>
#include <currency.h>

namespace pickers {

struct ChosenSupplier
{
    QString id; // Provide_id
    QString name;
    QString shortName;
    QString linkman;
    QString tel;
    QString address;
    Currency debt; // Provide_Money: what the shop owes now, negative after paying in advance
    QString remark;
    bool stopped = false;
    Currency opening; // Provide_Qcje
    bool isDefault = false;
    QString category; // p_type
    QString categoryName;
};

// The active suppliers matching the search text in number, name, short code or phone, of the
// category codes (quoted, comma-separated, from the tree) when given.
QString supplierPickerSql(const QString &search, const QString &categoryCodes);
ChosenSupplier chosenSupplier(ClientDataSet &rows);
// The opening debt may change only while no business has moved the debt away from it.
bool openingDebtEditable(const ChosenSupplier &supplier);

} // namespace pickers
