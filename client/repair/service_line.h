// One service line as the service line dialog takes and gives it: the price, quantity, rate and
// remark, and the staff who served with their commission. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <currency.h>

class ClientDataSet;

namespace repair {

inline constexpr char16_t fixedAmount[] = u"按固定金额";
inline constexpr char16_t percentage[] = u"按百分比";

struct StaffShare
{
    QString staffId;                                // ygid
    QString staffName;                              // ygmc
    QString code;                                   // mcjm
    QString remark;                                 // bz
    Currency amount;                                // tcje, as entered
    QString kind = QString::fromUtf16(fixedAmount); // tczt
    double rate = 0;                                // tcbl, percent, as entered
};

struct ServiceLineEntry
{
    Currency price;
    double quantity = 1;
    double rate = 1;
    QString remark;
    QList<StaffShare> staff; // in the staff list's order
};

// The item a line is for, shown in the dialog's "服务信息".
struct ServiceItemInfo
{
    QString code, name, remark;
    Currency listPrice, commission;
};

// Appends one commission row per staff member to CDS_Wx_Items_Ygtc under `key`, and returns
// their names as the line's staff list.
QString appendCommissions(ClientDataSet &commissions, qint64 key, const QList<StaffShare> &staff);
// The commission rows of `key`, in order.
QList<StaffShare> commissionsOf(ClientDataSet &commissions, qint64 key);

// The key a line read from `source` takes: its stored ID while no line of the bill holds it, else
// (no ID, or one a line already has, as two quotation lines may draw the same random number) the
// bill's next key, so commission rows never mix two lines.
qint64 freeLineKey(ClientDataSet &source, ClientDataSet &lines, ClientDataSet &commissions);

} // namespace repair
